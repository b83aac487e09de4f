#pragma once

#include <cstdint>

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
