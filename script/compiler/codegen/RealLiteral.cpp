#include "script/compiler/codegen/RealLiteral.hpp"

#include <cstdint>
#include <cstdlib>

namespace Mivra {

namespace {

// The powers of ten that a double holds exactly.
constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr uint32_t LargestExactPower = sizeof(ExactPowersOfTen) / sizeof(ExactPowersOfTen[0]) - 1;
// The integers up to this one are exact in a double.
constexpr uint64_t LargestExactInteger = uint64_t{1} << 53;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads "digits[.digits]" followed by the end or the "d" suffix, whose digits make an integer
// that a double holds exactly with at most LargestExactPower of them after the point. Both
// that integer and the power of ten are exact, so their one correctly rounded quotient is the
// correctly rounded value of the text, as strtod gives it. False for any other text: a sign,
// an exponent, more digits.
bool ReadShortDecimal(const char* text, double& value) {
    uint64_t digits = 0;
    uint32_t fractionDigits = 0;
    const char* c = text;
    if (!IsDigit(*c)) return false;
    for (; IsDigit(*c); ++c) {
        digits = digits * 10 + static_cast<uint64_t>(*c - '0');
        if (digits > LargestExactInteger) return false;
    }
    if (*c == '.') {
        for (++c; IsDigit(*c); ++c, ++fractionDigits) {
            digits = digits * 10 + static_cast<uint64_t>(*c - '0');
            if (digits > LargestExactInteger || fractionDigits == LargestExactPower) return false;
        }
    }
    if (*c != '\0' && *c != 'd') return false;
    value = static_cast<double>(digits) / ExactPowersOfTen[fractionDigits];
    return true;
}

}  // namespace

double RealLiteralValue(const char* text) {
    double value = 0;
    if (ReadShortDecimal(text, value)) return value;
    return std::strtod(text, nullptr);
}

}  // namespace Mivra
