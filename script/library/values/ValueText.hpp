#pragma once

#include <cstdint>

#include "support/String.hpp"

namespace Mivra {

// The decimal text of an Integer, as "%d" prints it.
Vorn::String IntegerToString(int32_t value);

// Gives the Boolean, Integer and Real families, DoubleInteger and DoubleReal their texts:
// "true" and "false", "%d", "%g" of the value widened to double, vectors as their component
// texts joined by ", " in parentheses, "%lld" and "%g".
void AttachValueTextHooks();

// Gives String its text: the String itself.
void AttachStringTextHook();

}  // namespace Mivra
