#include "script/compiler/RealLiteral.hpp"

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

// The most digits of an exponent that ReadShortDecimal reads.
constexpr uint32_t LongestShortExponent = 3;

// Reads the exponent after "e": an optional sign and at most LongestShortExponent digits. False,
// with c anywhere, for any other text.
bool ReadShortExponent(const char*& c, int32_t& exponent) {
    const bool negative = *c == '-';
    if (*c == '+' || *c == '-') ++c;
    uint32_t length = 0;
    int32_t magnitude = 0;
    for (; IsDigit(*c); ++c, ++length) {
        if (length == LongestShortExponent) return false;
        magnitude = magnitude * 10 + (*c - '0');
    }
    exponent = negative ? -magnitude : magnitude;
    return length != 0;
}

// Reads "digits[.digits][e[sign]digits]" followed by the end or the "d" suffix, whose digits
// make an integer that a double holds exactly with at most LargestExactPower of them after the
// point, and whose power of ten, the exponent less the digits after the point, is at most
// LargestExactPower away from 0. Both that integer and the power of ten are exact, so their one
// correctly rounded product or quotient is the correctly rounded value of the text, as strtod
// gives it. False for any other text: a sign, more digits, a larger power.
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
    int32_t exponent = 0;
    if (*c == 'e' || *c == 'E') {
        ++c;
        if (!ReadShortExponent(c, exponent)) return false;
    }
    if (*c != '\0' && *c != 'd') return false;
    const int32_t power = exponent - static_cast<int32_t>(fractionDigits);
    const int32_t largest = static_cast<int32_t>(LargestExactPower);
    if (power > largest || power < -largest) return false;
    value = power >= 0 ? static_cast<double>(digits) * ExactPowersOfTen[power]
                       : static_cast<double>(digits) / ExactPowersOfTen[-power];
    return true;
}

}  // namespace

double RealLiteralValue(const char* text) {
    double value = 0;
    if (ReadShortDecimal(text, value)) return value;
    return std::strtod(text, nullptr);
}

float SingleRealLiteralValue(const char* text) { return std::strtof(text, nullptr); }

}  // namespace Mivra
