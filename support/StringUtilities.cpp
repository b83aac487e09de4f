/*
 * Byte-wise text helpers that share no state: a prefix test with the caller's comparison, a case
 * change of the first byte, and decimal formatting of 64-bit integers.
 */
#include "support/StringUtilities.hpp"

#include <algorithm>
#include <cctype>

namespace Vorn {

bool StartsWith(const char* textBegin, const char* textEnd, const char* prefixBegin, const char* prefixEnd,
                ByteComparison comparison) {
    // Checked first because the loop watches only the prefix's end and would otherwise run past a
    // shorter text.
    if (prefixEnd - prefixBegin > textEnd - textBegin) return false;
    for (; prefixBegin != prefixEnd; ++prefixBegin, ++textBegin)
        if (!comparison(*prefixBegin, *textBegin)) return false;
    return true;
}

namespace {

String ChangeFirstCase(const char* begin, const char* end, int (*change)(int)) {
    if (begin == end) return String();
    // The C case functions accept only unsigned char values and EOF, so a negative char must be
    // converted first.
    char first = static_cast<char>(change(static_cast<unsigned char>(*begin)));
    return String::Concatenate({&first, &first + 1}, {begin + 1, end});
}

}  // namespace

String LowerCaseFirst(const char* begin, const char* end) {
    return ChangeFirstCase(begin, end, [](int byte) { return std::tolower(byte); });
}

String UpperCaseFirst(const char* begin, const char* end) {
    return ChangeFirstCase(begin, end, [](int byte) { return std::toupper(byte); });
}

uint32_t Integer64ToText(char* buffer, uint32_t bufferSize, int64_t value) {
    if (bufferSize < Integer64TextMinimumBuffer) return 0;

    // Built backwards from the least significant digit; the magnitude is taken unsigned so
    // that the smallest value has one too.
    char reversed[20];
    uint32_t length = 0;
    // Unsigned subtraction wraps: -5 converts to 2^64 - 5, and 0 minus that is 5.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // The body runs once even for 0, which gives "0".
    do {
        reversed[length++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) reversed[length++] = '-';

    // Longer values can still outgrow an accepted buffer: 12 digits need 13 bytes, so 12 bytes are
    // refused here, before anything is written.
    if (length + 1 > bufferSize) return 0;
    std::reverse_copy(reversed, reversed + length, buffer);
    buffer[length] = '\0';
    return length;
}

}  // namespace Vorn
