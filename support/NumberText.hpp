#pragma once

#include <cstdint>
#include <string_view>

// The number conversions of the JSON reader, of the files it reads and of the script console.
// Both take the longest leading number of a NUL-terminated text after any leading white space
// and ignore the rest; text with no number gives 0. They never depend on the locale or on the
// width of long.

// An optional sign and decimal digits; a value beyond the 32-bit range gives the nearest
// limit, INT32_MAX or INT32_MIN.
int32_t TextToInt(const char* text);

// A decimal number read at double precision and narrowed to float; a value beyond the float
// range gives an infinity of its sign.
float TextToFloat(const char* text);

// How a number written as JSON writes it (an optional '-', digits, an optional fraction and an
// optional exponent) stands to the 32-bit integers, decided on its digits, exactly.
enum class WholeNumber {
    // A whole number that an int32_t holds, such as 24, 24.0, 2.4e1 or -0.
    InRange,
    // A number with a fraction, such as 24.5 or 1e-3.
    Fraction,
    // A whole number beyond the 32-bit range, such as 3000000000 or 1e20; also text with no digit.
    OutOfRange,
};

// Sets value when the number is InRange.
WholeNumber ReadWholeNumber(std::string_view text, int32_t& value);
