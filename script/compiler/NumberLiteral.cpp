#include "script/compiler/NumberLiteral.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/RealLiteral.hpp"

namespace Mivra {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An exponent beyond this makes every nonzero number out of any range, or a fraction; reading
// stops growing it there.
constexpr int64_t ExponentCeiling = int64_t{1} << 40;

// The parts of a number's text.
struct NumberText {
    // The digits before the point.
    const char* Whole = nullptr;
    int64_t WholeCount = 0;
    bool HasNonzeroDigit = false;
    int64_t Exponent = 0;
};

// Reads the text as digits, optionally "." and digits, optionally "e", a sign and digits, and
// then the "d" suffix exactly when withSuffix. False for any other text.
bool ReadNumberText(const char* text, bool withSuffix, NumberText& number) {
    const char* c = text;
    number.Whole = c;
    for (; IsDigit(*c); ++c) number.HasNonzeroDigit = number.HasNonzeroDigit || *c != '0';
    number.WholeCount = c - text;
    if (number.WholeCount == 0) return false;
    if (*c == '.') {
        for (++c; IsDigit(*c); ++c) number.HasNonzeroDigit = number.HasNonzeroDigit || *c != '0';
    }
    if (*c == 'e') {
        ++c;
        const bool negative = *c == '-';
        if (*c == '+' || *c == '-') ++c;
        if (!IsDigit(*c)) return false;
        int64_t magnitude = 0;
        for (; IsDigit(*c); ++c) magnitude = std::min(magnitude * 10 + (*c - '0'), ExponentCeiling);
        number.Exponent = negative ? -magnitude : magnitude;
    }
    if (withSuffix) {
        if (*c != 'd') return false;
        ++c;
    }
    return *c == '\0';
}

// The whole number that digits without a point make, times ten to their exponent, when it is at
// most the largest; NotWhole when it has a fraction, OutOfRange when it is larger.
LiteralFault ReadWholeNumber(const NumberText& number, uint64_t largest, uint64_t& value) {
    value = 0;
    if (!number.HasNonzeroDigit) return LiteralFault::None;
    const char* first = number.Whole;
    const char* end = number.Whole + number.WholeCount;
    while (*first == '0') ++first;
    int64_t exponent = number.Exponent;
    // A negative exponent takes digits off the end, which must all be zeros.
    for (; exponent < 0; ++exponent) {
        if (end == first || end[-1] != '0') return LiteralFault::NotWhole;
        --end;
    }
    // 10^20 is beyond every 64-bit value.
    if ((end - first) + exponent > 20) return LiteralFault::OutOfRange;
    for (const char* digit = first; digit != end; ++digit) {
        const auto next = static_cast<uint64_t>(*digit - '0');
        if (value > (largest - next) / 10) return LiteralFault::OutOfRange;
        value = value * 10 + next;
    }
    for (; exponent > 0; --exponent) {
        if (value > largest / 10) return LiteralFault::OutOfRange;
        value *= 10;
    }
    return LiteralFault::None;
}

// The magnitude of the lowest value of a signed type of the bits: one more than its largest.
constexpr uint64_t LargestMagnitude(int bits) { return uint64_t{1} << (bits - 1); }

// The value of an Integer or DoubleInteger literal that was found without fault.
uint64_t WholeLiteralValue(const char* text, bool withSuffix, int bits) {
    NumberText number;
    uint64_t value = 0;
    if (ReadNumberText(text, withSuffix, number)) ReadWholeNumber(number, LargestMagnitude(bits), value);
    return value;
}

}  // namespace

LiteralFault FindLiteralFault(TokenId kind, const char* text, bool negated) {
    const bool isDouble = kind == TokenId::DoubleIntegerLiteral || kind == TokenId::DoubleRealLiteral;
    NumberText number;
    if (!ReadNumberText(text, isDouble, number)) return LiteralFault::Malformed;
    if (kind == TokenId::IntegerLiteral || kind == TokenId::DoubleIntegerLiteral) {
        const uint64_t lowestMagnitude = LargestMagnitude(kind == TokenId::IntegerLiteral ? 32 : 64);
        uint64_t value = 0;
        const LiteralFault fault = ReadWholeNumber(number, lowestMagnitude, value);
        if (fault != LiteralFault::None) return fault;
        return value == lowestMagnitude && !negated ? LiteralFault::OutOfRange : LiteralFault::None;
    }
    const double rounded = kind == TokenId::RealLiteral ? SingleRealLiteralValue(text) : RealLiteralValue(text);
    if (std::isinf(rounded) || (rounded == 0 && number.HasNonzeroDigit)) return LiteralFault::OutOfRange;
    return LiteralFault::None;
}

void RaiseLiteralFault(CompilationErrors& errors, const CodeLocation& location, LiteralFault fault, TokenId kind,
                       const char* text) {
    static const char* const typeNames[] = {"Integer", "DoubleInteger", "Real", "DoubleReal"};
    const char* typeName = typeNames[static_cast<int>(kind) - static_cast<int>(TokenId::IntegerLiteral)];
    switch (fault) {
    case LiteralFault::None:
        return;
    case LiteralFault::Malformed:
        errors.Raise(location, ErrorCode::LiteralMalformed, text);
        return;
    case LiteralFault::NotWhole:
        errors.Raise(location, ErrorCode::LiteralNotWholeNumber, text, typeName);
        return;
    case LiteralFault::OutOfRange:
        errors.Raise(location, ErrorCode::LiteralOutOfRange, text, typeName);
        return;
    }
}

int32_t IntegerLiteralValue(const char* text) {
    return static_cast<int32_t>(static_cast<uint32_t>(WholeLiteralValue(text, false, 32)));
}

int64_t DoubleIntegerLiteralValue(const char* text) {
    return static_cast<int64_t>(WholeLiteralValue(text, true, 64));
}

}  // namespace Mivra
