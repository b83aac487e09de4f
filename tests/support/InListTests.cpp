/*
 * Tests swapping two intrusive lists, whose links live inside the elements. The swap is run over
 * pairs of lists of different lengths, and each result is read back by a walk that also verifies
 * the links. Since the head is part of the ring, a swap has to redirect the end elements to their
 * new list's head.
 */
#include "support/InList.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <vector>

namespace Vorn {
namespace {

struct Element : LinkBase {
    explicit Element(int value) : value(value) {}
    int value;
};

using List = InList<Element>;

// The values in list order, after checking that every element's links agree with its
// neighbours' and that the first element's prev and the last one's next are the list's head.
std::vector<int> CheckedValues(const List& list) {
    std::vector<int> values;
    // Stays null for the first element, whose prev is the head and is checked after the loop.
    const LinkBase* previous = nullptr;
    for (Element* element : list) {
        if (previous != nullptr) {
            EXPECT_EQ(element->prev, previous);
        }
        values.push_back(element->value);
        previous = element;
    }
    if (!list.IsEmpty()) {
        const Element* first = list.Front();
        // The ring closes through the head: it is reached backwards from the first element and
        // forwards from the last, and its own prev is the last element.
        EXPECT_EQ(first->prev, previous->next);
        EXPECT_EQ(first->prev->prev, previous);
        EXPECT_TRUE(List::Iterator(previous->next) == list.end());
    }
    EXPECT_EQ(list.Count(), values.size());
    return values;
}

struct SwapCase {
    std::vector<int> a;
    std::vector<int> b;
};

// GoogleTest finds this by argument lookup and uses it to show the parameter in its messages.
void PrintTo(const SwapCase& swapCase, std::ostream* out) {
    *out << swapCase.a.size() << " and " << swapCase.b.size() << " elements";
}

class InListSwapTest : public ::testing::TestWithParam<SwapCase> {};

TEST_P(InListSwapTest, ExchangesElementsAndRelinksThemToTheirNewHead) {
    // The lists store addresses of these elements. A deque leaves existing elements in place when
    // it grows at the end, whereas a vector could move them and break the links.
    std::deque<Element> storage;
    List a;
    List b;
    for (int value : GetParam().a) a.PushBack(&storage.emplace_back(value));
    for (int value : GetParam().b) b.PushBack(&storage.emplace_back(value));

    List::Swap(a, b);

    EXPECT_EQ(CheckedValues(a), GetParam().b);
    EXPECT_EQ(CheckedValues(b), GetParam().a);

    // Both lists stay usable: their heads and end links point at the right sentinel.
    for (List* list : {&a, &b}) {
        std::vector<int> expected = CheckedValues(*list);
        if (!expected.empty()) {
            // Unlinking and appending both write to the head, so a link still aimed at the other
            // list would show up in the walk below.
            list->Front()->Unlink();
            expected.erase(expected.begin());
        }
        list->PushBack(&storage.emplace_back(99));
        expected.push_back(99);
        EXPECT_EQ(CheckedValues(*list), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, InListSwapTest,
                         ::testing::Values(SwapCase{{}, {}}, SwapCase{{}, {1, 2}}, SwapCase{{1, 2, 3}, {}},
                                           SwapCase{{1}, {2}}, SwapCase{{1, 2}, {3, 4, 5}}),
                         [](const ::testing::TestParamInfo<SwapCase>& info) {
                             // Test names must be unique within the suite, so no two cases may
                             // have the same pair of sizes. Lists of 0 and 2 elements give
                             // "Sizes0And2".
                             return "Sizes" + std::to_string(info.param.a.size()) + "And" +
                                    std::to_string(info.param.b.size());
                         });

}  // namespace
}  // namespace Vorn
