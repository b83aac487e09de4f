/*
 * Calls the members of script string ranges, which are movable windows on a String, and checks
 * both the text they answer and the position it has in that String. MoveNext changes the range
 * object in place, so handles to one range share its progress, and the order of calls matters
 * wherever a range is walked. CheckCalls runs a table of calls on one handle, while Returned holds
 * the object the latest call gave and has to be copied before the next call if it is still needed.
 * The later tests cover ranges moved too far, ranges without a place in a String, and a heap with
 * no free slot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../MemberCalls.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {
namespace {

using namespace MemberTesting;
using Vorn::String;

class StringRangeTest : public testing::Test, public MemberCalls {
protected:
    // The bytes a walk through IsNotEmpty, Current and MoveNext visits, as runes.
    std::string Walk(Handle range) {
        // Current is rendered as "rune 98"; cutting the first five characters leaves the number,
        // so walking "bc" gives "98 99 ". The walk uses the range up, and a second walk on the
        // same handle gives nothing.
        std::string visited;
        while (On(range, "[GetIsNotEmpty]") == "true") {
            visited += On(range, "[GetCurrent]").substr(5) + " ";
            On(range, "MoveNext");
        }
        return visited;
    }

    String source{"abcde"};
};

// Offsets are those of the whole String: the range 'bcd' begins at 1.
TEST_F(StringRangeTest, MembersWorkOnTheRangeAndAnswerPositionsInItsString) {
    // The end offset is exclusive, so 1 to 4 covers bytes 1, 2 and 3. Searches stop there: "de"
    // occurs in the String at 3 but is not contained in the range, and a failed FindLastOf answers
    // offset 4, the range's end. Begin and End give iterators that run to the String's end (of 5),
    // whereas the iterators made from an index stop at the range's end (of 4).
    Handle bcd = Range(source, 1, 4);
    CheckCalls(bcd, {
                   {"Contains", {"cd"}, "true"},
                   {"Contains", {"de"}, "false"},
                   {"Contains", {""}, "false"},
                   {"CompareTo", {"bcde"}, "-1"},
                   {"CompareTo", {"bcd"}, "0"},
                   {"StartsWith", {"bc"}, "true"},
                   {"EndsWith", {"cd"}, "true"},
                   {"EndsWith", {"de"}, "false"},
                   {"FindFirstOf", {"c"}, "'c' at 2"},
                   {"FindFirstOf", {"e"}, "'' at static"},
                   {"FindLastOf", {"e"}, "'' at 4"},
                   {"FindRangeInclusive", {"b", "d"}, "'bcd' at 1"},
                   {"FindRangeExclusive", {"b", "d"}, "'c' at 2"},
                   {"Replace", {"c", "XY"}, "'bXYd'"},
                   {"ToUpper", {}, "'BCD'"},
                   {"ToString", {}, "'bcd'"},
                   {"[GetOriginalString]", {}, "'abcde'"},
                   {"[GetCurrent]", {}, "rune 98"},
                   {"[GetIsNotEmpty]", {}, "true"},
                   {"[GetBegin]", {}, "iterator at 1 of 5"},
                   {"[GetEnd]", {}, "iterator at 4 of 5"},
                   {"RuneIteratorFromByteIndex", {0}, "iterator at 1 of 4"},
                   {"RuneIteratorFromRuneIndex", {2}, "iterator at 3 of 4"},
                   {"RuneIteratorFromByteIndex", {3}, "error: Byte index is greater than the size of the range"},
                   {"RuneIteratorFromByteIndex", {-1}, "error: A negative byte index is not supported"},
               });
    // The range leaves out the first blank and covers " x y ", so trimming its start moves the
    // begin from 1 to 2.
    String padded("  x y ");
    CheckCalls(Range(padded, 1, 6), {
                                   {"Trim", {}, "'x y' at 2"},
                                   {"TrimStart", {}, "'x y ' at 2"},
                                   {"TrimEnd", {}, "' x y' at 1"},
                               });
    EXPECT_EQ(Static(TypeId<StringRange>(), "Compare", {Range(source, 0, 2), Range(source, 0, 2)}), "0");
}

// Unlike the String member of the same name, this one raises no error for indexes outside the
// text. The start is clamped before the length is added: -3 becomes 0, and length 2 still gives
// "he", where -3 + 2 would have left nothing. Start 3 with length 100 runs from 1 + 3 = 4 to the
// end at 6. A negative length gives an empty range at the start, and the largest integers must not
// wrap back into the text.
TEST_F(StringRangeTest, SubStringBytesClampsIntoTheRange) {
    String hello("xhello");
    CheckCalls(Range(hello, 1, 6), {
                                  {"SubStringBytes", {-3, 2}, "'he' at 1"},
                                  {"SubStringBytes", {3, 100}, "'lo' at 4"},
                                  {"SubStringBytes", {10, 1}, "'' at 6"},
                                  {"SubStringBytes", {1, -1}, "'' at 2"},
                                  {"SubStringBytes", {2147483647, 2147483647}, "'' at 6"},
                              });
}

TEST_F(StringRangeTest, SubStringClampsIteratorPositionsIntoTheString) {
    Handle bcd = Range(source, 1, 4);
    On(bcd, "[GetBegin]");
    // Copied at once, because the next call replaces Returned.
    Handle begin = Returned;
    On(bcd, "[GetEnd]");
    Handle end = Returned;
    String other("0123456789");
    OnString("0123456789", "RuneIteratorFromByteIndex", {9});
    // This iterator stands at 9 in a different String. Moving it to the end of source gives bytes
    // 1 to 5, "bcde"; moving it down to begin gives the empty text at 1.
    Handle far = Returned;
    EXPECT_EQ(On(bcd, "SubString", {begin, end}), "'bcd' at 1");
    EXPECT_EQ(On(bcd, "SubString", {end, begin}), "'' at 4") << "the end is raised to the begin";
    EXPECT_EQ(On(Range(source, 0, 1), "SubString", {begin, end}), "'bcd' at 1") << "positions, not the range, decide";
    EXPECT_EQ(On(bcd, "SubString", {begin, Null{}}), "error: Attempted to access a member of a null handle");
    std::string clamped = On(bcd, "SubString", {begin, far});
    EXPECT_TRUE(clamped == "'bcde' at 1" || clamped == "'' at 1") << clamped << ": inside the String either way";
}

TEST_F(StringRangeTest, WalkingVisitsEveryByteAndEnds) {
    // Each byte is its own rune, read as signed: \xC3 is -61 and \xA9 is 169 - 256 = -87.
    EXPECT_EQ(Walk(Range("a\xC3\xA9")), "97 -61 -87 ");
    Handle range = Range("abc");
    EXPECT_EQ(On(range, "[GetAll]"), "'abc' at 0");
    EXPECT_TRUE(Returned == range) << "All is the range itself";
    EXPECT_EQ(Walk(Returned), "97 98 99 ");
    EXPECT_EQ(On(range, "[GetIsNotEmpty]"), "false") << "the walk moved the range itself";
    EXPECT_EQ(On(range, "[GetCurrent]"), "rune 0");
}

// MoveNext does not test the end; a range moved past it reads as empty to IsNotEmpty, so a walk
// still ends, and every member that would read it refuses with the invalid-range message.
TEST_F(StringRangeTest, ARangeMovedPastItsEndIsNeverRead) {
    // Two moves bring the begin from 3 to 5, where it meets the end and the range is empty but
    // valid. The third puts it at 6, past the end of the String as well, and from then on the
    // range is invalid.
    Handle range = Range(source, 3, 5);
    On(range, "MoveNext");
    On(range, "MoveNext");
    EXPECT_EQ(On(range, "ToString"), "''");
    On(range, "MoveNext");
    const std::string invalid = "error: The range is invalid. Most likely the begin/end iterators were manually moved.";
    // Not every member raises the same error: IsNotEmpty answers false, the iterator by index
    // reports its own range check, and Begin and End are held at 5, the String's end.
    CheckCalls(range, {
                     {"[GetIsNotEmpty]", {}, "false"},
                     {"ToString", {}, invalid},
                     {"[GetCurrent]", {}, invalid},
                     {"Contains", {"a"}, invalid},
                     {"CompareTo", {"a"}, invalid},
                     {"Replace", {"a", "b"}, invalid},
                     {"ToLower", {}, invalid},
                     {"Trim", {}, invalid},
                     {"FindFirstOf", {"a"}, invalid},
                     {"Split", {","}, invalid},
                     {"SubStringBytes", {0, 1}, invalid},
                     {"RuneIteratorFromByteIndex", {0}, "error: Byte index is greater than the size of the range"},
                     {"[GetBegin]", {}, "iterator at 5 of 5"},
                     {"[GetEnd]", {}, "iterator at 5 of 5"},
                 });
    EXPECT_EQ(OnString("abc", "Contains", {range}), invalid) << "as an argument too";
    EXPECT_EQ(OnString("abc", "Replace", {"a", range}), invalid);
    EXPECT_EQ(Static(TypeId<String>(), "Join", {range, "a", "b"}), invalid);
    // Parse raises nothing for such a range and gives 0, as it does for null.
    EXPECT_EQ(Static(TypeId<int32_t>(), "Parse", {range}), "0");
    EXPECT_EQ(std::string(TypeId<StringRange>()->ValueToString(&range).Data()), "") << "the text hook reads nothing";
}

// A default-constructed range and the answer of a failed search both read as empty without an
// error. The failed search renders as static, yet its iterators stand at the end of the searched
// text, 3 of 3.
TEST_F(StringRangeTest, EmptyRangesOutsideTheirStringAreValid) {
    Handle fresh = state.AllocateDefaultConstructedHeapObject(TypeId<StringRange>(), *report, 0);
    CheckCalls(fresh, {
                     {"ToString", {}, "''"},
                     {"[GetIsNotEmpty]", {}, "false"},
                     {"[GetCurrent]", {}, "rune 0"},
                     {"[GetOriginalString]", {}, "''"},
                     {"[GetBegin]", {}, "iterator at 0 of 0"},
                 });
    EXPECT_EQ(OnString("abc", "FindFirstOf", {"z"}), "'' at static");
    Handle notFound = Returned;
    CheckCalls(notFound, {
                        {"ToString", {}, "''"},
                        {"[GetBegin]", {}, "iterator at 3 of 3"},
                        {"[GetEnd]", {}, "iterator at 3 of 3"},
                    });
}

TEST_F(StringRangeTest, TheTextOfARangeIsItsBytes) {
    Handle bcd = Range(source, 1, 4);
    EXPECT_EQ(std::string(TypeId<StringRange>()->ValueToString(&bcd).Data()), "bcd");
}

// Results are heap objects; with every slot of the state's heap taken, a member that returns one
// raises instead of writing through a null handle.
TEST_F(StringRangeTest, AFullHeapRaisesInsteadOfReturningAnObject) {
    // The handles are stored to keep the objects alive; letting go of them would free the slots
    // again.
    std::vector<Handle> filling;
    for (;;) {
        Handle object = state.AllocateHeapObject(TypeId<Vorn::StringBuilder>(), *report, 0);
        if (object.IsNull()) break;
        filling.push_back(object);
    }
    const std::string full = "error: The script heap is full: it holds 100000 objects";
    EXPECT_EQ(OnString("abc", "[GetAll]"), full);
    EXPECT_EQ(OnString("abc", "RuneIteratorFromByteIndex", {0}), full);
    EXPECT_EQ(OnString("abc", "ToUpper"), "'ABC'") << "Strings need no heap slot";
    // Frees a single slot, which the new range takes, so Split has none left for its result. The
    // null separator needs no object of its own.
    filling.pop_back();
    Handle range = Range("a,b");
    EXPECT_EQ(On(range, "Split", {Null{}}), full);
}

}  // namespace
}  // namespace Mivra
