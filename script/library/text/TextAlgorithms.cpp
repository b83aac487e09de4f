/*
 * Compares, searches, trims and rewrites text given as a pair of byte pointers, with no decoding
 * of UTF8. Functions that return a StringRange copy nothing: the result points into the given text
 * or at StaticEmptyText, so it is usable only while that text lives. Functions that build a String
 * return nullopt when the result cannot be made. The searches rest on FindFirstOccurrence and
 * FindLastOccurrence, which treat an empty needle as not found, and that keeps the loops built on
 * them moving forward.
 */
#include "script/library/text/TextAlgorithms.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "script/library/text/StaticEmptyText.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {

using Vorn::String;
using Vorn::StringRange;

namespace {

// Compares the first count bytes of a and b as strncmp does: unsigned, and a zero byte met in
// both ends the comparison as equal.
int32_t CompareLikeStrncmp(const char* a, const char* b, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        auto byteA = static_cast<unsigned char>(a[i]);
        auto byteB = static_cast<unsigned char>(b[i]);
        if (byteA != byteB) return byteA < byteB ? -1 : 1;
        if (byteA == 0) return 0;
    }
    return 0;
}

// A String of the length whose bytes fill writes into a scratch buffer; none when the length
// passes the longest String or the memory cannot be had.
template <typename Fill>
std::optional<String> BuildString(size_t length, Fill fill) {
    // Tested before the addition and the narrowing cast below, so neither works on an oversized
    // length.
    if (length > String::MaxSize) return std::nullopt;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[length + 1]);
    if (buffer == nullptr) return std::nullopt;
    // The buffer starts uninitialised, so fill has to write exactly length bytes; the extra byte
    // is not part of the text.
    fill(buffer.get());
    String text;
    if (!String::TryCreate(buffer.get(), static_cast<uint32_t>(length), text)) return std::nullopt;
    return text;
}

// Maps byte for byte, so the length stays the same. Bytes of multi-byte UTF8 runes lie outside
// First to Last, whether char is signed or not, and pass through unchanged.
template <char First, char Last, int Shift>
std::optional<String> MapLetters(StringRange text) {
    return BuildString(text.Size(), [text](char* out) {
        for (const char* byte = text.begin; byte != text.end; ++byte)
            *out++ = *byte >= First && *byte <= Last ? static_cast<char>(*byte + Shift) : *byte;
    });
}

}  // namespace

// The shared length decides first and the sizes only break a tie: "ab" against "abc" gives -1,
// while "b" against "abc" gives 1.
int32_t CompareBytes(StringRange a, StringRange b) {
    size_t la = a.Size();
    size_t lb = b.Size();
    int32_t common = CompareLikeStrncmp(a.begin, b.begin, std::min(la, lb));
    if (common != 0 || la == lb) return common;
    return la < lb ? -1 : 1;
}

ptrdiff_t FindFirstOccurrence(StringRange text, StringRange needle) {
    size_t length = needle.Size();
    if (length == 0 || length > text.Size()) return NotFound;
    // The last place where the needle still fits: offset 3 for 5 bytes of text and a needle of 2.
    // The size test above keeps it from falling before the text.
    const char* lastStart = text.end - length;
    for (const char* probe = text.begin; probe <= lastStart; ++probe) {
        // Jumps straight to the next byte equal to the needle's first one. The + 1 includes
        // lastStart itself among the candidates.
        probe = static_cast<const char*>(std::memchr(probe, needle.begin[0], static_cast<size_t>(lastStart - probe) + 1));
        if (probe == nullptr) return NotFound;
        if (std::memcmp(probe + 1, needle.begin + 1, length - 1) == 0) return probe - text.begin;
    }
    return NotFound;
}

ptrdiff_t FindLastOccurrence(StringRange text, StringRange needle) {
    size_t length = needle.Size();
    if (length == 0 || length > text.Size()) return NotFound;
    // The offset is signed so that the loop can end by passing below 0. Searching "aaa" for "aa"
    // starts at offset 1 and returns it.
    for (ptrdiff_t offset = static_cast<ptrdiff_t>(text.Size() - length); offset >= 0; --offset)
        if (std::memcmp(text.begin + offset, needle.begin, length) == 0) return offset;
    return NotFound;
}

// A found range is never empty, so callers such as AdvanceSplit can take IsEmpty as "not found".
StringRange FirstOccurrenceRange(StringRange text, StringRange needle) {
    ptrdiff_t offset = FindFirstOccurrence(text, needle);
    if (offset == NotFound) return {StaticEmptyText, StaticEmptyText};
    return {text.begin + offset, text.begin + offset + needle.Size()};
}

StringRange LastOccurrenceRange(StringRange text, StringRange needle) {
    ptrdiff_t offset = FindLastOccurrence(text, needle);
    if (offset == NotFound) return {text.end, text.end};
    return {text.begin + offset, text.begin + offset + needle.Size()};
}

StringRange InclusiveRange(StringRange text, StringRange startRange, StringRange endRange) {
    ptrdiff_t start = FindFirstOccurrence(text, startRange);
    if (start == NotFound) return {text.end, text.end};
    const char* begin = text.begin + start;
    // The search for the end starts at the start match, not behind it, so the two may overlap:
    // "abc" with "ab" and "bc" gives the whole "abc".
    ptrdiff_t end = FindFirstOccurrence({begin, text.end}, endRange);
    if (end == NotFound) return {text.end, text.end};
    return {begin, begin + end + endRange.Size()};
}

StringRange ExclusiveRange(StringRange text, StringRange startRange, StringRange endRange) {
    StringRange inclusive = InclusiveRange(text, startRange, endRange);
    if (inclusive.IsEmpty()) return inclusive;
    const char* begin = inclusive.begin + startRange.Size();
    const char* end = inclusive.end - endRange.Size();
    // Overlapping matches leave nothing between them. For "abc" with "ab" and "bc", begin is at 2
    // and end at 1, so an empty range at 2 is returned instead of a reversed one.
    if (end < begin) return {begin, begin};
    return {begin, end};
}

bool StartsWithBytes(StringRange text, StringRange prefix) {
    // Must come first, because the comparison reads prefix.Size() bytes of text.
    if (prefix.Size() > text.Size()) return false;
    return CompareLikeStrncmp(text.begin, prefix.begin, prefix.Size()) == 0;
}

bool EndsWithBytes(StringRange text, StringRange suffix) {
    if (suffix.Size() > text.Size()) return false;
    return CompareLikeStrncmp(text.end - suffix.Size(), suffix.begin, suffix.Size()) == 0;
}

// Accepts the space and the bytes 9 to 13, independent of locale; Unicode spaces of several bytes
// are not trimmed.
bool IsWhitespaceByte(char byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

StringRange TrimRangeStart(StringRange range) {
    const char* begin = std::find_if_not(range.begin, range.end, IsWhitespaceByte);
    return {begin, range.end};
}

StringRange TrimRangeEnd(StringRange range) {
    const char* end = range.end;
    while (end != range.begin && IsWhitespaceByte(end[-1])) --end;
    return {range.begin, end};
}

// For a text of whitespace only, the first step leaves an empty range at its end and the second
// stops at once, since it tests for begin before reading end[-1].
StringRange TrimRange(StringRange range) { return TrimRangeEnd(TrimRangeStart(range)); }

// True for an empty range as well, as std::all_of is for no elements.
bool IsAllWhitespace(StringRange range) { return std::all_of(range.begin, range.end, IsWhitespaceByte); }

std::optional<String> LowerCaseCopy(StringRange text) { return MapLetters<'A', 'Z', 'a' - 'A'>(text); }

std::optional<String> UpperCaseCopy(StringRange text) { return MapLetters<'a', 'z', 'A' - 'a'>(text); }

// Copies the text before each match, then newValue, and goes on behind the match, so inserted text
// is never searched again. An empty oldValue is never found, which gives the text unchanged.
std::optional<String> ReplaceAll(StringRange text, StringRange oldValue, StringRange newValue) {
    Vorn::StringBuilder out;
    StringRange rest = text;
    while (!rest.IsEmpty()) {
        ptrdiff_t match = FindFirstOccurrence(rest, oldValue);
        if (match == NotFound) {
            out.Append(rest.begin, rest.end);
            break;
        }
        out.Append(rest.begin, rest.begin + match);
        if (!out.Append(newValue.begin, newValue.end)) return std::nullopt;
        rest.begin += match + static_cast<ptrdiff_t>(oldValue.Size());
    }
    String replaced;
    if (!out.TryToString(replaced)) return std::nullopt;
    return replaced;
}

std::optional<String> JoinRanges(StringRange separator, const StringRange* values, uint32_t count) {
    // The test for 0 keeps count - 1 from wrapping around. Three values of 1, 2 and 3 bytes with a
    // separator of 2 need 2 * 2 + 6 = 10 bytes, exactly what the lambda below writes.
    size_t length = count > 0 ? separator.Size() * (count - 1) : 0;
    for (uint32_t i = 0; i < count; ++i) length += values[i].Size();
    return BuildString(length, [&](char* out) {
        for (uint32_t i = 0; i < count; ++i) {
            if (i != 0) out = std::copy(separator.begin, separator.end, out);
            out = std::copy(values[i].begin, values[i].end, out);
        }
    });
}

}  // namespace Mivra
