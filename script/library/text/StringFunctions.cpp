/*
 * Gives scripts the members of String, a static Compare for StringRange, and Parse for Integer and
 * Real. A handler fetches its operands from the call's slots; where a check fails it raises a
 * script exception and returns before writing a result. The work on the bytes lies in shared
 * algorithms: TextMember wraps some of them directly in the tables, and the handlers written out
 * here cover indices, null handles, joins and number parsing. The tables tie script names and
 * signatures to handlers, and the two Bind functions at the end register the tables.
 */
#include "script/library/text/StringFunctions.hpp"

#include <cstdint>

#include "script/library/core/MemberTable.hpp"
#include "script/library/RuneIterator.hpp"
#include "script/library/text/TextAlgorithms.hpp"
#include "script/library/text/TextNatives.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreTypes.hpp"
#include "support/NumberText.hpp"

namespace Mivra {

using Vorn::String;
using namespace TextMessages;
using namespace TextDescriptions;

namespace {

using Kind = MemberEntry::Kind;

// The message for a span of length bytes at start that does not fit a text of size bytes, or
// null when it fits. The sum is taken in 64 bits, so that no large length wraps into range.
const char* CheckSpan(int32_t start, int32_t length, uint32_t size) {
    // The order of the two tests decides the message. For a text of 10 bytes, start 5 with length
    // -2 sums to 3, passes here and is reported as a negative length; start 20 with length -2 sums
    // to 18 and is reported as out of bounds. A start equal to the size fits with length 0, which
    // gives an empty span at the end. In 32 bits, start 1 with length 2147483647 would overflow.
    if (start < 0 || int64_t{start} + length > size) return IndexOutOfBounds;
    if (length < 0) return NegativeLength;
    return nullptr;
}

// SubString(start, length): a new String of the bytes; checked as SubStringBytes is.
void SubString(Call& call, ExceptionReport& report) {
    const String& text = StringAt(call, Call::ThisIndex);
    int32_t start = call.Get<int32_t>(0);
    int32_t length = call.Get<int32_t>(1);
    if (const char* failure = CheckSpan(start, length, text.Size())) return RaiseText(call, report, failure);
    // The cast to unsigned relies on CheckSpan having refused negative lengths.
    call.Set(Call::ReturnIndex, String(text.Data() + start, static_cast<uint32_t>(length)));
}

// Get(index): the byte as a signed 8-bit value.
void GetByte(Call& call, ExceptionReport& report) {
    const String& text = StringAt(call, Call::ThisIndex);
    int32_t index = call.Get<int32_t>(0);
    // The negative test comes first because the cast would turn -1 into 4294967295. Unlike a
    // span's start, an index equal to the size is refused, since there must be a byte to read.
    if (index < 0 || static_cast<uint32_t>(index) >= text.Size()) return RaiseText(call, report, IndexOutOfBounds);
    // Going through int8_t makes bytes from 0x80 up negative on every platform, whatever the sign
    // of char: 0xE9 gives -23. FromChar masks the value and so turns -23 back into the same byte.
    call.Set(Call::ReturnIndex, int32_t{static_cast<int8_t>(text.Data()[index])});
}

// SubStringBytes(start, length): accepts the same spans as SubString, but the result is a range
// that points into this String's bytes instead of a new String.
void SubStringBytes(Call& call, ExceptionReport& report) {
    const String& text = StringAt(call, Call::ThisIndex);
    int32_t start = call.Get<int32_t>(0);
    int32_t length = call.Get<int32_t>(1);
    if (const char* failure = CheckSpan(start, length, text.Size())) return RaiseText(call, report, failure);
    // The String is handed over along with the two pointers because a script range carries its
    // Source beside them; Parse, for one, depends on it.
    ReturnStringRange(call, report, text, {text.Data() + start, text.Data() + start + length});
}

// RuneIteratorFromByteIndex and RuneIteratorFromRuneIndex: both take a byte index.
void IteratorFromByteIndex(Call& call, ExceptionReport& report) {
    const String& text = StringAt(call, Call::ThisIndex);
    // The index goes on as the script gave it, with no check here; the whole text is passed as the
    // range the iterator is to walk.
    ReturnIteratorAtByteIndex(call, report, text, TextOf(text), call.Get<int32_t>(0));
}

void StringAll(Call& call, ExceptionReport& report) {
    const String& text = StringAt(call, Call::ThisIndex);
    ReturnStringRange(call, report, text, TextOf(text));
}

void ByteCount(Call& call, ExceptionReport&) {
    call.Set(Call::ReturnIndex, static_cast<int32_t>(StringAt(call, Call::ThisIndex).Size()));
}

// True when any of the first count argument handles is null; the null-handle exception is then raised.
bool AnyNullArgument(Call& call, ExceptionReport& report, int32_t count) {
    // Stops at the first null handle, so that one call raises one exception. After true the caller
    // must return without reading its arguments or setting a result.
    for (int32_t i = 0; i < count; ++i) {
        if (!IsNullArgument(call, i)) continue;
        call.GetState()->ThrowNullReferenceException(report);
        return true;
    }
    return false;
}

void ConcatenateStrings(Call& call, ExceptionReport& report) {
    if (AnyNullArgument(call, report, 2)) return;
    // The null check has to come before this line, which reads both Strings through their handles.
    // The two ranges only point at the bytes, and JoinRanges builds the new text from them.
    const Vorn::StringRange texts[] = {TextOf(StringAt(call, 0)), TextOf(StringAt(call, 1))};
    ReturnText(call, report, JoinRanges({}, texts, 2));
}

// Join(separator, value0 ... value{Count - 1}) with Count of 2 to 4; Concatenate of two ranges
// is the join of Count 2 without separator, read from argument 0 on.
template <int32_t Count, bool HasSeparator>
void JoinArguments(Call& call, ExceptionReport& report) {
    // The index of the first value. Join with Count 3 has its separator at 0 and its values at 1
    // to 3, so the null check below covers first + Count = 4 arguments.
    constexpr int32_t first = HasSeparator ? 1 : 0;
    // All handles are tested before any range is read, so a null in the last argument is raised
    // ahead of an unreadable range in an earlier one.
    if (AnyNullArgument(call, report, first + Count)) return;
    Vorn::StringRange separator;
    // Without a separator the first operand is false, so argument 0 is not read here and the
    // separator stays a default range.
    if (HasSeparator && !ReadRangeArgument(call, report, 0, separator)) return;
    Vorn::StringRange values[Count];
    for (int32_t i = 0; i < Count; ++i)
        if (!ReadRangeArgument(call, report, first + i, values[i])) return;
    ReturnText(call, report, JoinRanges(separator, values, Count));
}

// FromChar(Integer): the one-byte String of the low 8 bits.
void FromChar(Call& call, ExceptionReport&) {
    // The mask keeps the low byte: 321 is 0x141 and gives 0x41, the letter A. No value is refused;
    // 0 gives a String of length 1 that holds a zero byte, which is why the length is passed
    // explicitly.
    char byte = static_cast<char>(call.Get<int32_t>(0) & 0xFF);
    call.Set(Call::ReturnIndex, String(&byte, 1));
}

void CompareStrings(Call& call, ExceptionReport&) {
    // CompareTo and the range Compare use CompareBytes too, so the three agree on the order.
    call.Set(Call::ReturnIndex, CompareBytes(TextOf(StringAt(call, 0)), TextOf(StringAt(call, 1))));
}

void CompareRanges(Call& call, ExceptionReport& report) {
    Vorn::StringRange left;
    Vorn::StringRange right;
    // The left range is read first, and when that fails the right one is not read at all, so a
    // single failure ends the call.
    if (!ReadRangeArgument(call, report, 0, left) || !ReadRangeArgument(call, report, 1, right)) return;
    call.Set(Call::ReturnIndex, CompareBytes(left, right));
}

// IsNullOrEmpty and IsNullOrWhitespace: true for a null handle, else the test of the bytes.
template <bool (*Test)(Vorn::StringRange)>
void NullOr(Call& call, ExceptionReport& report) {
    Vorn::StringRange bytes;
    // A null handle must skip the read, as it is a valid input here and not an error. A range that
    // is present but cannot be read ends the call without a result.
    if (!IsNullArgument(call, 0) && !ReadRangeArgument(call, report, 0, bytes)) return;
    // The null test short-circuits, so Test sees only bytes that were really read.
    call.Set(Call::ReturnIndex, IsNullArgument(call, 0) || Test(bytes));
}

// NullOr takes its test as a plain function pointer, so the member function IsEmpty needs this
// wrapper.
bool IsEmptyBytes(Vorn::StringRange bytes) { return bytes.IsEmpty(); }

// Integer.Parse and Real.Parse read from the range's first byte on through the rest of its
// String, like the C conversions, so that a range cut out of a longer number reads all of it.
// A range that is invalid, or empty outside its String, gives 0.
template <typename Number, Number (*Convert)(const char*)>
void Parse(Call& call, ExceptionReport&) {
    const StringRange& range = RangeAt(call, 0);
    const char* start = range.Source.Data();
    // The start must lie within the Source text, because the conversion reads on from there to the
    // String's end. Every other case gives 0 without a raise, so a script cannot tell it from a
    // parsed zero.
    bool readable = IsValidRange(range) && InOrder(start, range.RangeBegin, start + range.Source.Size());
    call.Set(Call::ReturnIndex, readable ? Convert(range.RangeBegin) : Number{0});
}

// These name the TypeId functions themselves and do not call them, so building the tables below
// looks up no type.
constexpr auto Integer = TypeId<int32_t>;
constexpr auto Boolean = TypeId<bool>;
constexpr auto Text = TypeId<String>;
constexpr auto Range = TypeId<StringRange>;
constexpr auto Iterator = TypeId<RuneIterator>;

constexpr char JoinText[] = "Concatenates the given strings with the given separator string.";

// Each row must match its handler: an Instance or Getter handler reads the this slot, a Static one
// counts its arguments from 0, and the parameter types must be those the handler reads.
// JoinArguments<N, true> therefore needs N + 1 Range parameters. Rows that share a name, such as
// Concatenate and Join, are overloads told apart by their parameters.
const MemberEntry StringMembers[] = {
    {"SubString", SubString, Kind::Instance, Text, {Integer, Integer}, "start, length"},
    {"Get", GetByte, Kind::Instance, Integer, {Integer}, "index"},
    {"SubStringBytes", SubStringBytes, Kind::Instance, Range, {Integer, Integer}, "startByteIndex, lengthInBytes",
     SubStringBytesText},
    {"RuneIteratorFromByteIndex", IteratorFromByteIndex, Kind::Instance, Iterator, {Integer}, "byteIndex",
     RuneIteratorFromByteIndexText},
    {"RuneIteratorFromRuneIndex", IteratorFromByteIndex, Kind::Instance, Iterator, {Integer}, "runeIndex",
     RuneIteratorFromRuneIndexText},
    {"All", StringAll, Kind::Getter, Range, {}, nullptr, "Converts the string into a string range."},
    {"ByteCount", ByteCount, Kind::Getter, Integer, {}, nullptr, "Returns the number of bytes in the string."},
    {"Concatenate", ConcatenateStrings, Kind::Static, Text, {Text, Text}, nullptr,
     "Combines the two strings into a new string."},
    {"Concatenate", JoinArguments<2, false>, Kind::Static, Text, {Range, Range}, nullptr,
     "Combines the two string ranges into a new string."},
    {"FromChar", FromChar, Kind::Static, Text, {Integer}, nullptr,
     "Constructs a string from the ascii index of a character."},
    {"Contains", TextMember<ReadStringThis, ContainsBytes>, Kind::Instance, Boolean, {Range}, nullptr,
     ContainsText},
    {"Compare", CompareStrings, Kind::Static, Integer, {Text, Text}, "left, right",
     "Compares the two strings and returns an integer to denote their relative sort order."},
    {"CompareTo", TextMember<ReadStringThis, CompareBytes>, Kind::Instance, Integer, {Range}, nullptr,
     "Compares this string to the given string and returns an integer to denote their relative sort order."},
    {"StartsWith", TextMember<ReadStringThis, StartsWithBytes>, Kind::Instance, Boolean, {Range}, nullptr,
     StartsWithText},
    {"EndsWith", TextMember<ReadStringThis, EndsWithBytes>, Kind::Instance, Boolean, {Range}, nullptr, EndsWithText},
    {"TrimStart", TextMember<ReadStringThis, TrimRangeStart>, Kind::Instance, Range, {}, nullptr, TrimStartText},
    {"TrimEnd", TextMember<ReadStringThis, TrimRangeEnd>, Kind::Instance, Range, {}, nullptr, TrimEndText},
    {"Trim", TextMember<ReadStringThis, TrimRange>, Kind::Instance, Range, {}, nullptr, TrimText},
    {"ToLower", TextMember<ReadStringThis, LowerCaseCopy>, Kind::Instance, Text, {}, nullptr, ToLowerText},
    {"ToUpper", TextMember<ReadStringThis, UpperCaseCopy>, Kind::Instance, Text, {}, nullptr, ToUpperText},
    {"Replace", TextMember<ReadStringThis, ReplaceAll>, Kind::Instance, Text, {Range, Range}, "oldValue, newValue",
     ReplaceText},
    {"FindRangeInclusive", TextMember<ReadStringThis, InclusiveRange>, Kind::Instance, Range, {Range, Range},
     "startRange, endRange", FindRangeInclusiveText},
    {"FindRangeExclusive", TextMember<ReadStringThis, ExclusiveRange>, Kind::Instance, Range, {Range, Range},
     "startRange, endRange", FindRangeExclusiveText},
    {"FindFirstOf", TextMember<ReadStringThis, FirstOccurrenceRange>, Kind::Instance, Range, {Range}, nullptr,
     FindFirstOfText},
    {"FindLastOf", TextMember<ReadStringThis, LastOccurrenceRange>, Kind::Instance, Range, {Range}, nullptr,
     FindLastOfText},
    {"Join", JoinArguments<2, true>, Kind::Static, Text, {Range, Range, Range}, "separator, value0, value1", JoinText},
    {"Join", JoinArguments<3, true>, Kind::Static, Text, {Range, Range, Range, Range},
     "separator, value0, value1, value2", JoinText},
    {"Join", JoinArguments<4, true>, Kind::Static, Text, {Range, Range, Range, Range, Range},
     "separator, value0, value1, value2, value3", JoinText},
    {"IsNullOrEmpty", NullOr<IsEmptyBytes>, Kind::Static, Boolean, {Range}, nullptr,
     "Returns if the given string is null or empty."},
    {"IsNullOrWhitespace", NullOr<IsAllWhitespace>, Kind::Static, Boolean, {Range}, nullptr,
     "Returns if the given string is null, empty, or all whitespace."},
};

// Separate from the String table because it is bound to another type; its Compare takes ranges,
// where the one of String takes whole Strings.
const MemberEntry StringRangeStatics[] = {
    {"Compare", CompareRanges, Kind::Static, Integer, {Range, Range}, "left, right",
     "Compares the two string ranges and returns an integer to denote their relative sort order."},
};

// The Number of Parse, the result of its conversion and the return type in the row have to agree,
// here and in RealParse, since Parse writes a Number into the return slot.
const MemberEntry IntegerParse[] = {
    {"Parse", Parse<int32_t, TextToInt>, Kind::Static, Integer, {Range}, nullptr,
     "Attempt to convert the given StringRange to an Integer. If parsing fails 0 is returned."},
};

const MemberEntry RealParse[] = {
    {"Parse", Parse<float, TextToFloat>, Kind::Static, TypeId<float>, {Range}, nullptr,
     "Attempt to convert the given StringRange to a Real. If parsing fails 0 is returned."},
};

}  // namespace

bool ContainsBytes(Vorn::StringRange text, Vorn::StringRange needle) {
    // Comparing with NotFound instead of testing for zero lets a match at the very start of the
    // text count.
    return FindFirstOccurrence(text, needle) != NotFound;
}

void BindStringFunctions(LibraryBuilder& builder) {
    BindMembers(builder, TypeId<String>(), StringMembers);
    BindMembers(builder, TypeId<StringRange>(), StringRangeStatics);
}

// Parse is a static member of the number types, so its tables go to Integer and Real and not to
// String.
void BindParseFunctions(LibraryBuilder& builder) {
    BindMembers(builder, TypeId<int32_t>(), IntegerParse);
    BindMembers(builder, TypeId<float>(), RealParse);
}

}  // namespace Mivra
