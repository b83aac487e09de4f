#pragma once

#include <cstdint>

#include "support/Array.hpp"
#include "support/String.hpp"

namespace Mivra {

// One literal argument of an attribute written on a script declaration.
struct AttributeParameter {
    enum class ValueKind : uint8_t { Null = 0, String = 1, Number = 2, Boolean = 3 };

    // The argument's name when it was passed by name; empty otherwise.
    Vorn::String Name;
    // The literal as written.
    Vorn::String Text;
    // The text of a string literal, without delimiters and with escapes resolved.
    Vorn::String StringValue;
    // A number literal's value; 1 or 0 for a Boolean literal.
    double Value = 0;
    ValueKind Kind = ValueKind::Null;
};

// An attribute written on a script declaration, kept for the host.
struct Attribute {
    Vorn::String Name;
    Vorn::Array<AttributeParameter> Parameters;
};

}  // namespace Mivra
