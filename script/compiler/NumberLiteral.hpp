#pragma once

#include <cstdint>

#include "script/compiler/TokenId.hpp"

namespace Mivra {

class CodeLocation;
class CompilationErrors;

// Whether the token kind is one of the four number literals, IntegerLiteral to DoubleRealLiteral.
constexpr bool IsNumberLiteral(TokenId kind) {
    return kind >= TokenId::IntegerLiteral && kind <= TokenId::DoubleRealLiteral;
}

// What keeps a number literal from meaning its value in the type that its kind gives it.
enum class LiteralFault {
    None,
    // The text is no number: a number is digits, then optionally "." and digits, then optionally
    // "e", a sign and digits, then the "d" of the double kinds.
    Malformed,
    // An Integer or DoubleInteger literal whose negative exponent leaves a fraction.
    NotWhole,
    // Beyond the largest value of the type, or a nonzero Real that the type could hold only as 0.
    OutOfRange,
};

// The fault of the number literal of the kind (IntegerLiteral to DoubleRealLiteral) and text. A
// negated literal, one written right after a unary minus, may also be the magnitude of its type's
// lowest value.
LiteralFault FindLiteralFault(TokenId kind, const char* text, bool negated);

// Raises the error of the fault, which is not None, of the literal of the kind and text at the
// location.
void RaiseLiteralFault(CompilationErrors& errors, const CodeLocation& location, LiteralFault fault, TokenId kind,
                       const char* text);

// Raises the error of the literal's fault, if it has one, at the location that locate() gives;
// false when it has one. Literals are many and their faults few, so the full location is built
// only for a fault.
template <typename Locate>
bool CheckNumberLiteral(CompilationErrors& errors, Locate&& locate, TokenId kind, const char* text, bool negated) {
    const LiteralFault fault = FindLiteralFault(kind, text, negated);
    if (fault == LiteralFault::None) return true;
    RaiseLiteralFault(errors, locate(), fault, kind, text);
    return false;
}

// The value of an Integer or DoubleInteger literal without fault. The magnitude of the type's
// lowest value reads as that lowest value, which its minus, wrapping, leaves as it is.
int32_t IntegerLiteralValue(const char* text);
int64_t DoubleIntegerLiteralValue(const char* text);

}  // namespace Mivra
