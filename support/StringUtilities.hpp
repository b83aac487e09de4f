#pragma once

#include <cstdint>

#include "support/String.hpp"

namespace Vorn {

// Compares a prefix byte with the text byte at the same index.
using ByteComparison = bool (*)(char prefixByte, char textByte);

// True when every prefix byte matches the text byte at its index; an empty prefix always matches.
bool StartsWith(const char* textBegin, const char* textEnd, const char* prefixBegin, const char* prefixEnd,
                ByteComparison comparison);

// The text with its first byte passed through tolower (or toupper); an empty range gives the empty String.
String LowerCaseFirst(const char* begin, const char* end);
String UpperCaseFirst(const char* begin, const char* end);

// Buffers shorter than this are refused whatever the value. The longest text,
// "-9223372036854775808", needs 21 bytes with its NUL.
constexpr uint32_t Integer64TextMinimumBuffer = 12;

// Writes the decimal text of value and a NUL; returns the characters written without the NUL.
// Writes nothing and returns 0 when the buffer is under the minimum or the text does not fit.
uint32_t Integer64ToText(char* buffer, uint32_t bufferSize, int64_t value);

}  // namespace Vorn
