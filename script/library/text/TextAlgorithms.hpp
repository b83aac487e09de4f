#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "support/String.hpp"
#include "support/StringRange.hpp"

namespace Mivra {

// The byte algorithms of script text that String, StringRange and StringSplitRange share.
// Script text is bytes: nothing here decodes UTF-8, and every range given must be valid
// (begin <= end, both inside one text).

// Byte offsets of searches; NotFound when there is no match.
inline constexpr ptrdiff_t NotFound = -1;

// -1, 0 or 1: the first min(la, lb) bytes compared as unsigned values the way strncmp does (a
// zero byte met in both at the same place ends the comparison as equal), then the shorter text
// is the smaller.
int32_t CompareBytes(Vorn::StringRange a, Vorn::StringRange b);

// The offset of the first (or last) occurrence of needle in text; NotFound for an empty needle,
// a needle longer than the text, or no match.
ptrdiff_t FindFirstOccurrence(Vorn::StringRange text, Vorn::StringRange needle);
ptrdiff_t FindLastOccurrence(Vorn::StringRange text, Vorn::StringRange needle);

// The first occurrence as a range of text, or the empty range at StaticEmptyText.
Vorn::StringRange FirstOccurrenceRange(Vorn::StringRange text, Vorn::StringRange needle);
// The last occurrence as a range of text, or the empty range at the end of text.
Vorn::StringRange LastOccurrenceRange(Vorn::StringRange text, Vorn::StringRange needle);
// From the first occurrence of startRange through the first occurrence of endRange searched
// from the start of that match (so the two may overlap); the empty range at the end of text
// when either is absent.
Vorn::StringRange InclusiveRange(Vorn::StringRange text, Vorn::StringRange startRange, Vorn::StringRange endRange);
// The inclusive range without its two delimiters. When they overlap, the empty range just
// after the start delimiter.
Vorn::StringRange ExclusiveRange(Vorn::StringRange text, Vorn::StringRange startRange, Vorn::StringRange endRange);

// True when the text begins (ends) with the bytes of affix, compared as strncmp does; an empty
// affix always matches.
bool StartsWithBytes(Vorn::StringRange text, Vorn::StringRange prefix);
bool EndsWithBytes(Vorn::StringRange text, Vorn::StringRange suffix);

// A blank or one of the bytes 0x09 to 0x0D, as isspace in the "C" locale.
bool IsWhitespaceByte(char byte);
// From the first non-whitespace byte to the end; empty at the end when all is whitespace.
Vorn::StringRange TrimRangeStart(Vorn::StringRange range);
// From the beginning to just past the last non-whitespace byte; empty at the beginning when all
// is whitespace.
Vorn::StringRange TrimRangeEnd(Vorn::StringRange range);
// Both; empty at the end when all is whitespace.
Vorn::StringRange TrimRange(Vorn::StringRange range);
// True for an empty range.
bool IsAllWhitespace(Vorn::StringRange range);

// The functions that make a new String give none when it would pass the longest String
// (Vorn::String::MaxSize) or its memory cannot be had.

// A copy in which only the ASCII letters change case.
std::optional<Vorn::String> LowerCaseCopy(Vorn::StringRange text);
std::optional<Vorn::String> UpperCaseCopy(Vorn::StringRange text);

// Every occurrence of oldValue, left to right and never overlapping, replaced by newValue;
// replaced text is not searched again. An empty oldValue gives a copy of the text.
std::optional<Vorn::String> ReplaceAll(Vorn::StringRange text, Vorn::StringRange oldValue,
                                       Vorn::StringRange newValue);

// The values in order with the separator between each two; zero bytes are kept.
std::optional<Vorn::String> JoinRanges(Vorn::StringRange separator, const Vorn::StringRange* values,
                                       uint32_t count);

}  // namespace Mivra
