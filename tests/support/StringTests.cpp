/*
 * Checks String as a handle on a reference-counted node. Copies share a node and raise its count,
 * moves hand it over, and default Strings use one static node that is not counted; comparing Data
 * pointers and ReferenceCount shows which handles share a node. Equality must look past equal
 * hashes to the bytes, up to the first NUL, so some tests build texts whose hashes collide. The
 * rest covers substring ranges, zero-filled storage and release from two threads.
 */
#include "support/String.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

namespace Vorn {
namespace {

TEST(StringTest, EmptyStringsShareTheStaticNode) {
    String byDefault;
    String fromNull(nullptr);
    EXPECT_EQ(byDefault.Data(), fromNull.Data());
    EXPECT_EQ(byDefault.Size(), 0u);
    EXPECT_EQ(byDefault.Hash(), 0u);
    EXPECT_STREQ(byDefault.Data(), "");

    // Empty text passed in gets a node of its own, yet hashes to 0 and equals the static empty
    // String.
    String fromEmptyText("");
    EXPECT_NE(fromEmptyText.Data(), byDefault.Data());
    EXPECT_EQ(fromEmptyText.ReferenceCount(), 1);
    EXPECT_EQ(fromEmptyText.Hash(), 0u);
    EXPECT_EQ(fromEmptyText, byDefault);

    // The static node is shared without counting, so no thread writes to it.
    String copy(byDefault);
    String assigned;
    assigned = fromNull;
    EXPECT_EQ(copy.Data(), byDefault.Data());
    // Four handles share the node here and its count still reads 1.
    EXPECT_EQ(byDefault.ReferenceCount(), 1);
}

TEST(StringTest, CopiesShareOneNodeAndCountIt) {
    String original("shared");
    {
        String copy(original);
        EXPECT_EQ(copy.Data(), original.Data());
        EXPECT_EQ(original.ReferenceCount(), 2);
    }
    EXPECT_EQ(original.ReferenceCount(), 1);
}

TEST(StringTest, AMoveHandsTheNodeOverWithoutCountingAndLeavesTheEmptyString) {
    String original("moved");
    const char* text = original.Data();
    String moved(std::move(original));
    EXPECT_EQ(moved.Data(), text);
    EXPECT_EQ(moved.ReferenceCount(), 1);
    // What was moved from reads, compares, copies and is assigned to as the empty String.
    EXPECT_EQ(original.Size(), 0u);
    EXPECT_STREQ(original.Data(), "");
    EXPECT_EQ(original, String());
    EXPECT_EQ(String(original).Size(), 0u);
    original = String("again");
    EXPECT_STREQ(original.Data(), "again");

    String target("replaced");
    String kept(target);
    // The move releases the node that target held and kept still shares, so that count falls from
    // 2 to 1.
    target = std::move(moved);
    EXPECT_EQ(target.Data(), text);
    EXPECT_EQ(target.ReferenceCount(), 1);
    EXPECT_EQ(kept.ReferenceCount(), 1);
    String& self = target;
    // Moving onto itself must neither release the node nor empty the String.
    target = std::move(self);
    EXPECT_EQ(target.Data(), text);
}

TEST(StringTest, BytesConstructorKeepsEmbeddedNulAndAppendsOne) {
    // The 'X' behind the three bytes shows that the String writes its own NUL instead of copying
    // what follows; the comparison of 4 bytes includes that NUL.
    const char bytes[] = {'a', '\0', 'b', 'X'};
    String text(bytes, 3);
    EXPECT_EQ(text.Size(), 3u);
    EXPECT_EQ(std::memcmp(text.Data(), "a\0b", 4), 0);
}

TEST(StringTest, AssignmentKeepsCountsExact) {
    String a("node");
    String b(a);
    ASSERT_EQ(a.ReferenceCount(), 2);

    String& self = a;
    // With the count at 2, a release without a matching add would show as 1; the same holds below,
    // where both sides are different handles on one node.
    a = self;
    EXPECT_EQ(a.ReferenceCount(), 2);
    a = b;
    EXPECT_EQ(a.ReferenceCount(), 2);

    String other("other");
    a = other;
    EXPECT_EQ(b.ReferenceCount(), 1);
    EXPECT_EQ(other.ReferenceCount(), 2);
    EXPECT_STREQ(a.Data(), "other");
}

TEST(StringTest, HashCheckValues) {
    const struct {
        const char* text;
        uint32_t hash;
    } cases[] = {{"", 0u}, {"a", 128u}, {"abc", 198887u}, {"Root", 7914612u}};
    for (const auto& c : cases) EXPECT_EQ(String(c.text).Hash(), c.hash) << c.text;
}

TEST(StringTest, HashSamplesEveryByteBelow32AndEverySecondFrom32) {
    const std::string base33(33, 'x');
    auto hashWithChange = [](std::string text, size_t index) {
        text[index] = 'y';
        return String(text.c_str()).Hash();
    };
    for (size_t length : {31u, 32u, 33u}) {
        std::string text = base33.substr(0, length);
        uint32_t unchanged = String(text.c_str()).Hash();
        for (size_t i = 0; i < length; ++i) {
            // From 32 bytes on, sampling counts from the last byte in steps of two and leaves out
            // index 0: length 32 uses 31, 29 down to 1, length 33 uses 32, 30 down to 2.
            bool read = length < 32 || (i >= 1 && (length - 1 - i) % 2 == 0);
            EXPECT_EQ(hashWithChange(text, i) != unchanged, read) << "length " << length << " index " << i;
        }
    }
}

TEST(StringTest, EqualityFallsBackToBytes) {
    std::string left(32, 'x');
    std::string right = left;
    right[0] = 'y';  // index 0 is skipped by a 32-byte text's hash
    String a(left.c_str());
    String b(right.c_str());
    // Equal hashes leave only the bytes to tell the two apart.
    ASSERT_EQ(a.Hash(), b.Hash());
    EXPECT_NE(a, b);
    EXPECT_EQ(a, String(left.c_str()));
}

TEST(StringTest, EqualityStopsAtAnEmbeddedNul) {
    // The same length and both NULs at index 1; the bytes after them differ. A 32-byte text's
    // hash reads only the odd indices, so the differing byte 2 is not hashed either.
    std::string left(32, 'x');
    std::string right(32, 'x');
    left[1] = right[1] = '\0';
    right[2] = 'y';
    String a(left.data(), 32);
    String b(right.data(), 32);
    ASSERT_EQ(a.Hash(), b.Hash());
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a != b);
}

TEST(StringTest, TwoThreadsReleasingTheLastCopiesFreeTheNodeOnce) {
    for (int round = 0; round < 200; ++round) {
        auto* first = new String("released from two threads");
        auto* second = new String(*first);
        std::atomic<bool> go{false};
        auto release = [&go](String* copy) {
            // Both threads spin here until go is set, so that the two deletes overlap closely; the
            // many rounds raise the chance. The test compares no values: a second free would have
            // to show as a crash or heap error.
            while (!go.load()) {
            }
            delete copy;
        };
        std::thread a(release, first);
        std::thread b(release, second);
        go = true;
        a.join();
        b.join();
    }
}

TEST(StringTest, ZeroFilledStringIsToleratedByDestructorAndAssignment) {
    // No constructor runs on these bytes, so the assignment must not try to release a node that
    // was never there, and must still count the new one.
    alignas(String) unsigned char storage[sizeof(String)] = {};
    auto* zeroed = reinterpret_cast<String*>(storage);
    String text("kept");
    *zeroed = text;
    EXPECT_EQ(text.ReferenceCount(), 2);
    zeroed->~String();
    EXPECT_EQ(text.ReferenceCount(), 1);

    // Zeroed again, since the destructor call may leave the old bytes behind.
    std::memset(storage, 0, sizeof storage);
    zeroed->~String();
}

TEST(StringTest, RangesOverTheText) {
    String text("hello");
    EXPECT_EQ(text.All().begin, text.Data());
    EXPECT_EQ(text.All().Size(), 5u);

    // Start is clamped to 0..5 and count to what is left: -3 becomes 0, 100 from index 3 gives
    // "lo", and 10 becomes 5. A count of -1 gives an empty range.
    const struct {
        int32_t start, count;
        std::string expected;
        int32_t expectedOffset;
    } cases[] = {
        {1, 3, "ell", 1}, {-3, 2, "he", 0}, {3, 100, "lo", 3}, {10, 1, "", 5}, {1, -1, "", 1}, {5, 0, "", 5},
    };
    for (const auto& c : cases) {
        StringRange range = text.SubString(c.start, c.count);
        EXPECT_EQ(std::string(range.begin, range.end), c.expected) << c.start << "," << c.count;
        EXPECT_EQ(range.begin - text.Data(), c.expectedOffset) << c.start << "," << c.count;
    }
}

TEST(StringTest, CopyOrDefaultTakesTheFoundStringOnlyWhenTheFlagIsOne) {
    String fallback("default");
    FoundString found{1, String("found")};
    String taken = String::CopyOrDefault(found, fallback);
    EXPECT_EQ(taken.Data(), found.value.Data());
    EXPECT_EQ(found.value.ReferenceCount(), 2);

    // 2 is not zero either, yet only a flag of 1 counts as found.
    for (uint32_t flag : {0u, 2u}) {
        FoundString other{flag, String("found")};
        EXPECT_EQ(String::CopyOrDefault(other, fallback).Data(), fallback.Data());
    }
}

}  // namespace
}  // namespace Vorn
