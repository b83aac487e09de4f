/*
 * Checks the script iterator that walks the bytes of a String, and the Rune values it yields. Most
 * tests obtain an iterator from RuneIteratorFromByteIndex or a range, then run a list of members
 * on it with Steps and compare the joined outcomes. The iterator keeps its position between calls,
 * so the order of the members in a list is part of the test. The last test works on a single Rune
 * in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../MemberCalls.hpp"

namespace Mivra {
namespace {

using namespace MemberTesting;
using Vorn::String;

class RuneIteratorTest : public testing::Test, public MemberCalls {
protected:
    // The iterator that RuneIteratorFromByteIndex makes on the text.
    Handle IteratorOn(const std::string& text, int32_t index) {
        // The call leaves its result in Returned, which the next call may replace, so tests keep
        // the handle in a variable of their own when they need it later.
        OnString(text, "RuneIteratorFromByteIndex", {index});
        return Returned;
    }

    // Calls the members in order on the iterator and gives their outcomes joined by " / ".
    std::string Steps(Handle iterator, const std::vector<const char*>& members) {
        std::string outcomes;
        // A member that fails does not end the walk: its error text becomes one outcome and the
        // next member runs on whatever position is left. An empty outcome, from a member without a
        // result, is shown as "ok".
        for (const char* member : members) {
            std::string outcome = On(iterator, member);
            outcomes += (outcomes.empty() ? "" : " / ") + (outcome.empty() ? std::string("ok") : outcome);
        }
        return outcomes;
    }

    static std::string Text(const Handle& iterator) {
        String text = TypeId<RuneIterator>()->ValueToString(&iterator);
        return Quoted(text);
    }
};

TEST_F(RuneIteratorTest, StepsOneByteAtATimeUpToItsLimit) {
    Handle iterator = IteratorOn("ab", 0);
    // Increment moves from 1 to 2, the end of "ab". From there a further MoveNext is an error, and
    // so is reading the current value.
    EXPECT_EQ(Steps(iterator, {"[GetCurrent]", "MoveNext", "[GetCurrent]", "[GetIsNotEmpty]", "Increment",
                               "[GetIsNotEmpty]", "[GetByteIndex]", "MoveNext", "[GetCurrent]"}),
              "rune 97 / ok / rune 98 / true / ok / false / 2 / "
              "error: Cannot increment an iterator past the end of the original string / "
              "error: The iterator reached the end and an attempt was made to get the current value");
    // Runes are single signed bytes here, not decoded characters. The two bytes of the accented
    // letter, 0xC3 and 0xA9, come out as 195 - 256 = -61 and 169 - 256 = -87.
    EXPECT_EQ(Steps(IteratorOn("\xC3\xA9!", 0), {"[GetCurrent]", "MoveNext", "[GetCurrent]", "MoveNext", "[GetCurrent]"}),
              "rune -61 / ok / rune -87 / ok / rune 33");
}

// A failed Decrement leaves the iterator one byte before its text, where nothing reads.
TEST_F(RuneIteratorTest, DecrementStopsOneByteBeforeTheText) {
    Handle iterator = IteratorOn("ab", 1);
    const char* before = "error: Cannot decrement an iterator before the begin of the original string";
    EXPECT_EQ(Steps(iterator, {"Decrement", "[GetByteIndex]", "Decrement"}), std::string("ok / 0 / ") + before);
    // At -1 the iterator still counts as not empty, because its position lies before the end, yet
    // reading fails. Another Decrement fails too but moves no further, so the index remains -1.
    EXPECT_EQ(Steps(iterator, {"[GetByteIndex]", "[GetIsNotEmpty]", "[GetCurrent]", "Decrement", "[GetByteIndex]"}),
              std::string("-1 / true / error: The iterator reached the end and an attempt was made to get the "
                          "current value / ") +
                  before + " / -1");
    EXPECT_EQ(Text(iterator), "'\\x00'");
    // The position before the text is not final: one MoveNext returns to byte 0 and reading works
    // again.
    EXPECT_EQ(Steps(iterator, {"MoveNext", "[GetByteIndex]", "[GetCurrent]"}), "ok / 0 / rune 97");
}

TEST_F(RuneIteratorTest, EqualsComparesPositionsOnly) {
    Handle first = IteratorOn("abc", 1);
    Handle same = IteratorOn("xyz", 1);
    OnString("abc", "[GetAll]");
    Handle range = Returned;
    // Both iterators stand at byte 1, but of different String objects, so equal indexes do not
    // suffice.
    EXPECT_EQ(On(first, "Equals", {same}), "false") << "another String";
    On(first, "[GetAll]");
    EXPECT_EQ(On(first, "Equals", {Returned}), "true");
    On(range, "RuneIteratorFromByteIndex", {1});
    Handle other = Returned;
    EXPECT_EQ(On(other, "Equals", {other}), "true");
    // The same range at another index: the position has to match as well as the string.
    On(range, "RuneIteratorFromByteIndex", {2});
    EXPECT_EQ(On(other, "Equals", {Returned}), "false");
    EXPECT_EQ(On(first, "Equals", {Null{}}), "error: Attempted to access a member of a null handle");
}

TEST_F(RuneIteratorTest, IteratorsOfARangeWalkTheWholeString) {
    String text("abcdef");
    Handle middle = Range(text, 2, 4);
    On(middle, "[GetBegin]");
    Handle begin = Returned;
    // The begin iterator of the range 2 to 4 is limited by the whole string. Two steps take it to
    // byte 4, the 'e' just outside the range.
    EXPECT_EQ(Steps(begin, {"[GetByteIndex]", "MoveNext", "MoveNext", "[GetCurrent]", "[GetOriginalString]"}),
              "2 / ok / ok / rune 101 / 'abcdef'");
    EXPECT_EQ(Text(begin), "'e'");
    // The index counts from the start of the range, so 1 means byte 2 + 1 = 3. This iterator ends
    // at byte 4 with the range, after a single step.
    On(middle, "RuneIteratorFromByteIndex", {1});
    EXPECT_EQ(Steps(Returned, {"[GetByteIndex]", "MoveNext", "[GetIsNotEmpty]"}), "3 / ok / false")
        << "the range's own iterators end with it";
}

TEST_F(RuneIteratorTest, ANewIteratorHasEnded) {
    Handle iterator = state.AllocateDefaultConstructedHeapObject(TypeId<RuneIterator>(), *report, 0);
    // Without a string the index is -1 and both directions fail, while the original string reads
    // as empty.
    EXPECT_EQ(Steps(iterator, {"[GetIsNotEmpty]", "[GetCurrent]", "[GetOriginalString]", "[GetByteIndex]", "MoveNext",
                               "Decrement"}),
              "false / error: The iterator reached the end and an attempt was made to get the current value / '' / -1 / "
              "error: Cannot increment an iterator past the end of the original string / "
              "error: Cannot decrement an iterator before the begin of the original string");
    EXPECT_EQ(Text(iterator), "'\\x00'");
}

TEST_F(RuneIteratorTest, RunesHoldAnyValueAndPrintTheirLowByte) {
    BoundType* type = TypeId<Rune>();
    Rune rune(7);
    Handle self;
    // The handle refers to the local rune itself, so whatever the script members write can be read
    // back from it directly. The rune has to outlive the handle and is therefore declared first.
    state.InitializeStackHandle(self, &rune, type);
    ASSERT_EQ(type->Constructors.Size(), 2u);
    for (Function* constructor : type->Constructors) {
        Call call(constructor, &state);
        call.SetHandle(Call::ThisIndex, self);
        if (constructor->FunctionType->Parameters.Size() == 1) call.Set(0, int32_t{-5});
        call.Invoke(*report);
        // The starting value 7 differs from both results, which shows that each constructor really
        // writes: the first sets 0, the second its argument -5.
        EXPECT_EQ(rune.Value, constructor == *type->Constructors[0] ? 0 : -5);
    }
    EXPECT_EQ((*type->Constructors[1])->FunctionType->Parameters[0]->Name, String("value"));
    EXPECT_EQ(On(self, "[SetValue]", {300}), "");
    EXPECT_EQ(On(self, "[GetValue]"), "300");
    EXPECT_EQ(Quoted(type->ValueToString(&rune)), "','") << "300 modulo 256 is 44";
}

}  // namespace
}  // namespace Mivra
