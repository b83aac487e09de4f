#pragma once

#include <cstdint>

#include "support/String.hpp"

namespace Vorn {
class StringBuilder;
}

namespace Mivra {

class Any;

// The decimal text of an Integer, as "%d" prints it.
Vorn::String IntegerToString(int32_t value);

// Gives the Boolean, Integer and Real families, DoubleInteger and DoubleReal their texts:
// "true" and "false", "%d", "%g" of the value widened to double, vectors as their component
// texts joined by ", " in parentheses, "%lld" and "%g".
void AttachValueTextHooks();

// Appends the text Any::ToString gives the value. A String is copied straight from its node and
// an Integer, Real or Boolean formatted straight into the builder, with no String made for it.
void AppendAnyText(Vorn::StringBuilder& builder, const Any& value);

// Gives String its text: the String itself.
void AttachStringTextHook();

}  // namespace Mivra
