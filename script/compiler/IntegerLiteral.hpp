#pragma once

#include <cstdint>

#include "support/String.hpp"

namespace Mivra {

// The value of an integer literal's text: its leading decimal digits, with any value beyond the
// 32-bit signed range read as 2147483647. Text without leading digits reads as 0.
int32_t IntegerLiteralValue(const Vorn::String& text);

// The value of a DoubleInteger literal's text ("123d"): its leading decimal digits read as an
// unsigned 64-bit number, kept as the 64-bit pattern; a value beyond that range reads as all ones.
int64_t DoubleIntegerLiteralValue(const Vorn::String& text);

}  // namespace Mivra
