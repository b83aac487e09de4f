#include "script/compiler/RealLiteral.hpp"

#include <cstdint>
#include <cstdlib>

namespace Mivra {

namespace {

// What a floating type holds exactly: the integers up to LargestExactInteger, and the powers of
// ten up to ten to the LargestExactPower, which are the products of that many twos and fives
// whose fives fit its significand.
template <typename Real>
struct ExactRange;

template <>
struct ExactRange<double> {
    static constexpr uint64_t LargestExactInteger = uint64_t{1} << 53;
    static constexpr uint32_t LargestExactPower = 22;
};

template <>
struct ExactRange<float> {
    static constexpr uint64_t LargestExactInteger = uint64_t{1} << 24;
    static constexpr uint32_t LargestExactPower = 10;
};

// The powers of ten that a double holds exactly, each of which a float holds as well up to its
// own LargestExactPower.
constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
static_assert(sizeof(ExactPowersOfTen) / sizeof(ExactPowersOfTen[0]) == ExactRange<double>::LargestExactPower + 1);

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
// make an integer that Real holds exactly with at most its LargestExactPower of them after the
// point, and whose power of ten, the exponent less the digits after the point, is at most that
// power away from 0. Both that integer and the power of ten are exact in Real, so their one
// correctly rounded product or quotient in Real is the correctly rounded value of the text, as
// strtod or strtof gives it. False for any other text: a sign, more digits, a larger power.
template <typename Real>
bool ReadShortDecimal(const char* text, Real& value) {
    constexpr uint64_t largestInteger = ExactRange<Real>::LargestExactInteger;
    constexpr uint32_t largestPower = ExactRange<Real>::LargestExactPower;
    uint64_t digits = 0;
    uint32_t fractionDigits = 0;
    const char* c = text;
    if (!IsDigit(*c)) return false;
    for (; IsDigit(*c); ++c) {
        digits = digits * 10 + static_cast<uint64_t>(*c - '0');
        if (digits > largestInteger) return false;
    }
    if (*c == '.') {
        for (++c; IsDigit(*c); ++c, ++fractionDigits) {
            digits = digits * 10 + static_cast<uint64_t>(*c - '0');
            if (digits > largestInteger || fractionDigits == largestPower) return false;
        }
    }
    int32_t exponent = 0;
    if (*c == 'e' || *c == 'E') {
        ++c;
        if (!ReadShortExponent(c, exponent)) return false;
    }
    if (*c != '\0' && *c != 'd') return false;
    const int32_t power = exponent - static_cast<int32_t>(fractionDigits);
    const auto largest = static_cast<int32_t>(largestPower);
    if (power > largest || power < -largest) return false;
    // Both operands are exact in Real, so the one operation rounds once, in Real.
    const auto whole = static_cast<Real>(digits);
    const auto scale = static_cast<Real>(ExactPowersOfTen[power >= 0 ? power : -power]);
    value = power >= 0 ? whole * scale : whole / scale;
    return true;
}

}  // namespace

double RealLiteralValue(const char* text) {
    double value = 0;
    if (ReadShortDecimal(text, value)) return value;
    return std::strtod(text, nullptr);
}

float SingleRealLiteralValue(const char* text) {
    float value = 0;
    if (ReadShortDecimal(text, value)) return value;
    return std::strtof(text, nullptr);
}

}  // namespace Mivra
