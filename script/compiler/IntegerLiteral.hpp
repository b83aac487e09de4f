#pragma once

#include <cstdint>

#include "support/String.hpp"

namespace Mivra {

// The value of an integer literal's text: its leading decimal digits, with any value beyond the
// 32-bit signed range read as 2147483647. Text without leading digits reads as 0.
int32_t IntegerLiteralValue(const Vorn::String& text);

}  // namespace Mivra
