/*
 * Exposes StringRange to scripts as a window of two byte pointers, RangeBegin and RangeEnd, over
 * the String held in Source. Natives that need the call itself are written out here, while those
 * that only compute on bytes are functions from TextAlgorithms wrapped by OnRange. The
 * RangeMembers table ties both kinds to their script names and signatures, and BindStringRange
 * registers it. A script walks a range by testing IsNotEmpty, reading Current and calling
 * MoveNext, which changes the range object itself, so a range can become invalid and members that
 * read its bytes have to check it first.
 */
#include "script/library/text/StringRangeBinding.hpp"

#include <algorithm>
#include <cstdint>

#include "script/library/core/Binding.hpp"
#include "script/library/core/MemberTable.hpp"
#include "script/library/core/SharedNatives.hpp"
#include "script/library/text/Rune.hpp"
#include "script/library/text/StringFunctions.hpp"
#include "script/library/text/StringSplit.hpp"
#include "script/library/text/TextAlgorithms.hpp"
#include "script/library/text/TextNatives.hpp"

namespace Mivra {

using Vorn::String;
using namespace TextDescriptions;

namespace {

using Kind = MemberEntry::Kind;

// Gives the script's own object and not a copy, which is how the increment in MoveNext reaches the
// caller's range.
StringRange& ThisRange(Call& call) { return *call.Get<StringRange*>(Call::ThisIndex); }

// One past the last byte of the whole String, which may lie well beyond RangeEnd.
const char* SourceEnd(const StringRange& range) { return range.Source.Data() + range.Source.Size(); }

// Moves RangeBegin one byte on without any test: a range moved past its end becomes invalid,
// which the members that read it detect.
void MoveNext(Call& call, ExceptionReport&) { ++ThisRange(call).RangeBegin; }

// The byte at RangeBegin as a signed 8-bit value; 0 for an empty range.
void Current(Call& call, ExceptionReport& report) {
    const StringRange& range = ThisRange(call);
    if (!ValidateRange(call, report, range)) return;
    int32_t byte = range.RangeBegin == range.RangeEnd ? 0 : static_cast<int8_t>(*range.RangeBegin);
    call.Set(Call::ReturnIndex, Rune(byte));
}

// Begin before end, so that a range moved past its end counts as empty and a walk over it ends.
void IsNotEmpty(Call& call, ExceptionReport&) {
    const StringRange& range = ThisRange(call);
    call.Set(Call::ReturnIndex, Before(range.RangeBegin, range.RangeEnd));
}

// Begin and End: iterators whose limit is the end of the whole String, not of the range.
template <const char* StringRange::*Position>
void IteratorAt(Call& call, ExceptionReport& report) {
    const StringRange& range = ThisRange(call);
    // With a range over "el" in "hello", the iterator from End stands on the second "l" and still
    // has the rest of "hello" ahead of it, because its limit is SourceEnd and not RangeEnd.
    ReturnRuneIterator(call, report, range.Source, range.*Position, SourceEnd(range));
}

// The position clamped into [first, last].
const char* Clamp(const char* position, const char* first, const char* last) {
    // Compares through InOrder and Before, since position may point into another String's bytes,
    // where the built-in < has no specified result. Such a position lands on first or last,
    // depending on which side of the text its address lies.
    if (InOrder(first, position, last)) return position;
    return Before(position, first) ? first : last;
}

// SubString(begin, end): the positions of two iterators clamped into the Source text, the end
// never before the begin. The iterators may belong to other Strings.
void SubString(Call& call, ExceptionReport& report) {
    // Has to come before the reads of Position below, which dereference both arguments.
    if (IsNullArgument(call, 0) || IsNullArgument(call, 1)) return call.GetState()->ThrowNullReferenceException(report);
    const StringRange& range = ThisRange(call);
    const char* first = range.Source.Data();
    const char* last = SourceEnd(range);
    const char* begin = Clamp(call.Get<RuneIterator*>(0)->Position, first, last);
    const char* end = Clamp(call.Get<RuneIterator*>(1)->Position, first, last);
    // In a text of 5 bytes, a begin at 4 with an end at 2 gives the empty range {4, 4}, so the
    // size never turns negative.
    ReturnStringRange(call, report, range.Source, {begin, Before(end, begin) ? begin : end});
}

// SubStringBytes(startByteIndex, lengthInBytes): clamped into the range instead of raising.
void SubStringBytes(Call& call, ExceptionReport& report) {
    const StringRange& range = ThisRange(call);
    // The size below is a pointer difference that would be negative for a range moved past its
    // end, and std::clamp is undefined when its upper bound is below its lower one.
    if (!ValidateRange(call, report, range)) return;
    int64_t size = range.RangeEnd - range.RangeBegin;
    int64_t start = std::clamp<int64_t>(call.Get<int32_t>(0), 0, size);
    // The limit depends on the start already clamped: in a range of 10 bytes, start 7 and length 5
    // give length 3. A start of -2 becomes 0 without shortening the length, and a negative length
    // gives an empty range.
    int64_t length = std::clamp<int64_t>(call.Get<int32_t>(1), 0, size - start);
    ReturnStringRange(call, report, range.Source, {range.RangeBegin + start, range.RangeBegin + start + length});
}

// Serves both the script's ToString, through OnRange, and RangeText. The bytes are read here
// without a check, so RangeText tests IsValidRange first.
String CopyOf(Vorn::StringRange bytes) { return String(bytes.begin, static_cast<uint32_t>(bytes.Size())); }

void OriginalString(Call& call, ExceptionReport&) { call.Set(Call::ReturnIndex, ThisRange(call).Source); }

void IteratorFromByteIndex(Call& call, ExceptionReport& report) {
    const StringRange& range = ThisRange(call);
    ReturnIteratorAtByteIndex(call, report, range.Source, range.Bytes(), call.Get<int32_t>(0));
}

// The text of a range; an invalid range, which must not be read, gives the empty String.
String RangeText(BoundType*, const void* object) {
    const auto& range = *static_cast<const StringRange*>(object);
    return IsValidRange(range) ? CopyOf(range.Bytes()) : String();
}

// Turns a plain function on byte ranges into a native. The first parameter of Operation is the
// text of this range and the others are the script arguments in order, so the parameter list in
// RangeMembers has to agree with the function: ReplaceAll takes two ranges after the text and is
// listed with {Range, Range}.
template <auto Operation>
constexpr auto OnRange = TextMember<ReadRangeThis, Operation>;

constexpr auto Integer = TypeId<int32_t>;
constexpr auto Boolean = TypeId<bool>;
constexpr auto Text = TypeId<String>;
constexpr auto Range = TypeId<StringRange>;
constexpr auto Iterator = TypeId<RuneIterator>;

// An entry holds the name, the native, the kind, the result type (nullptr when nothing is
// returned), then the parameter types, parameter names and description. The natives above read
// arguments by index with call.Get and do not test their type, so a changed parameter list needs
// the same change in the native: SubStringBytes reads two int32_t values because it is listed with
// {Integer, Integer}.
const MemberEntry RangeMembers[] = {
    {"All", RangeAll, Kind::Getter, Range},
    {"MoveNext", MoveNext, Kind::Instance, nullptr},
    {"Current", Current, Kind::Getter, TypeId<Rune>},
    {"IsNotEmpty", IsNotEmpty, Kind::Getter, Boolean},
    {"Begin", IteratorAt<&StringRange::RangeBegin>, Kind::Getter, Iterator, {}, nullptr,
     "Returns the RuneIterator at the start of this range."},
    {"CompareTo", OnRange<CompareBytes>, Kind::Instance, Integer, {Range}, nullptr,
     "Returns if this string range is equal to the given range."},
    {"Contains", OnRange<ContainsBytes>, Kind::Instance, Boolean, {Range}, nullptr, ContainsText},
    {"End", IteratorAt<&StringRange::RangeEnd>, Kind::Getter, Iterator, {}, nullptr,
     "Returns the RuneIterator at the end (one past the last Rune) of this range."},
    {"EndsWith", OnRange<EndsWithBytes>, Kind::Instance, Boolean, {Range}, nullptr, EndsWithText},
    {"FindFirstOf", OnRange<FirstOccurrenceRange>, Kind::Instance, Range, {Range}, nullptr, FindFirstOfText},
    {"FindLastOf", OnRange<LastOccurrenceRange>, Kind::Instance, Range, {Range}, nullptr, FindLastOfText},
    {"FindRangeInclusive", OnRange<InclusiveRange>, Kind::Instance, Range, {Range, Range}, "startRange, endRange",
     FindRangeInclusiveText},
    {"FindRangeExclusive", OnRange<ExclusiveRange>, Kind::Instance, Range, {Range, Range}, "startRange, endRange",
     FindRangeExclusiveText},
    {"Replace", OnRange<ReplaceAll>, Kind::Instance, Text, {Range, Range}, "oldValue newValue", ReplaceText},
    {"Split", SplitStringRange, Kind::Instance, TypeId<StringSplitRange>, {Range}, "separator",
     "Splits the string, according to the separator string, into a range of substrings."},
    {"SubString", SubString, Kind::Instance, Range, {Iterator, Iterator}, "begin, end",
     "Constructs a StringRange from the given begin and end iterators."},
    {"SubStringBytes", SubStringBytes, Kind::Instance, Range, {Integer, Integer}, "startByteIndex, lengthInBytes",
     SubStringBytesText},
    {"StartsWith", OnRange<StartsWithBytes>, Kind::Instance, Boolean, {Range}, nullptr, StartsWithText},
    {"Trim", OnRange<TrimRange>, Kind::Instance, Range, {}, nullptr, TrimText},
    {"TrimEnd", OnRange<TrimRangeEnd>, Kind::Instance, Range, {}, nullptr, TrimEndText},
    {"TrimStart", OnRange<TrimRangeStart>, Kind::Instance, Range, {}, nullptr, TrimStartText},
    {"ToLower", OnRange<LowerCaseCopy>, Kind::Instance, Text, {}, nullptr, ToLowerText},
    {"ToString", OnRange<CopyOf>, Kind::Instance, Text, {}, nullptr, "Returns a new string of the current range."},
    {"ToUpper", OnRange<UpperCaseCopy>, Kind::Instance, Text, {}, nullptr, ToUpperText},
    {"OriginalString", OriginalString, Kind::Getter, Text, {}, nullptr,
     "Returns the entire string that this range was constructed from."},
    {"RuneIteratorFromByteIndex", IteratorFromByteIndex, Kind::Instance, Iterator, {Integer}, "byteIndex",
     RuneIteratorFromByteIndexText},
    {"RuneIteratorFromRuneIndex", IteratorFromByteIndex, Kind::Instance, Iterator, {Integer}, "runeIndex",
     RuneIteratorFromRuneIndexText},
};

}  // namespace

void BindStringRange(LibraryBuilder& builder, BoundType* type) {
    // The hook gets a bare object pointer and has no ExceptionReport, which is why RangeText
    // answers an invalid range with an empty String instead of raising.
    type->ToStringHook = RangeText;
    BindConstructor<StringRange>(builder, type);
    BindDestructor<StringRange>(builder, type);
    BindMembers(builder, type, RangeMembers);
}

}  // namespace Mivra
