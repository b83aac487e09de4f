/*
 * Turns decimal text into 32-bit integers and floats. The two lenient converters accept leading
 * white space and saturate or go to infinity when the number is too large. The strict reader works
 * on the digits themselves, moving the decimal point into a power of ten, so that it can tell
 * whole numbers from fractions without floating-point rounding.
 */
#include "support/NumberText.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// isspace is undefined for negative values other than EOF, which a signed char above 127 would
// give without the cast.
bool IsSpace(char character) { return std::isspace(static_cast<unsigned char>(character)) != 0; }

bool IsDigit(char character) { return character >= '0' && character <= '9'; }

}  // namespace

int32_t TextToInt(const char* text) {
    while (IsSpace(*text)) {
        ++text;
    }
    const bool negative = *text == '-';
    // One sign at most is taken: "+-5" stops at the second sign and gives 0.
    if (*text == '-' || *text == '+') {
        ++text;
    }
    // Any magnitude past this one saturates whatever its sign, so gathering stops growing here.
    constexpr int64_t Ceiling = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; IsDigit(*text); ++text) {
        // Capping at 2147483648 keeps the next step far from 64-bit overflow. Negated, the cap is
        // exactly INT32_MIN; positive, the clamp below lowers it to 2147483647.
        magnitude = std::min(magnitude * 10 + (*text - '0'), Ceiling);
    }
    return static_cast<int32_t>(std::clamp<int64_t>(negative ? -magnitude : magnitude, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

float TextToFloat(const char* text) {
    const double value = std::strtod(text, nullptr);
    // Converting a finite double outside the float range is undefined in C++, so the infinity is
    // chosen by hand; an infinity or NaN from strtod passes through the cast.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

// Leaves value untouched unless the answer is InRange, and ignores whatever follows the number.
// "2.4e1" gives digits 24 and exponent 1 - 1 = 0, so 24; "24.5" gives 245 and -1, a fraction.
WholeNumber ReadWholeNumber(std::string_view text, int32_t& value) {
    // Beyond this the exponent says nothing more: every digit string is far shorter.
    constexpr int64_t ExponentCeiling = int64_t{1} << 40;
    // The most digits a whole number of the 32-bit range has.
    constexpr int64_t MaximumDigits = 10;
    size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) {
        ++at;
    }
    // The number is digits x 10^exponent.
    std::string_view integerPart;
    std::string_view fractionPart;
    const size_t integerBegin = at;
    while (at < text.size() && IsDigit(text[at])) {
        ++at;
    }
    integerPart = text.substr(integerBegin, at - integerBegin);
    if (at < text.size() && text[at] == '.') {
        const size_t fractionBegin = ++at;
        while (at < text.size() && IsDigit(text[at])) {
            ++at;
        }
        fractionPart = text.substr(fractionBegin, at - fractionBegin);
    }
    if (integerPart.empty() && fractionPart.empty()) {
        return WholeNumber::OutOfRange;
    }
    int64_t exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        const bool negativeExponent = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
            ++at;
        }
        for (; at < text.size() && IsDigit(text[at]); ++at) {
            exponent = std::min(exponent * 10 + (text[at] - '0'), ExponentCeiling);
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    // The significant digits, without the zeros that lead or trail them.
    std::string digits(integerPart);
    digits.append(fractionPart);
    exponent -= static_cast<int64_t>(fractionPart.size());
    const size_t firstSignificant = digits.find_first_not_of('0');
    // Zero has no significant digit, whatever its exponent, so it is settled before the trimming
    // below, which needs one.
    if (firstSignificant == std::string::npos) {
        value = 0;
        return WholeNumber::InRange;
    }
    const size_t lastSignificant = digits.find_last_not_of('0');
    // Each trailing zero dropped raises the exponent by one: "1200e-2" becomes 12 with exponent 0.
    // The last digit left is not zero, so a negative exponent now proves a real fraction.
    exponent += static_cast<int64_t>(digits.size() - 1 - lastSignificant);
    digits = digits.substr(firstSignificant, lastSignificant + 1 - firstSignificant);
    if (exponent < 0) {
        return WholeNumber::Fraction;
    }
    // This bounds the loops below and keeps magnitude under 10^10. 3000000000 has ten digits and
    // passes here, to be turned away by the range check.
    if (static_cast<int64_t>(digits.size()) + exponent > MaximumDigits) {
        return WholeNumber::OutOfRange;
    }
    int64_t magnitude = 0;
    for (const char digit : digits) {
        magnitude = magnitude * 10 + (digit - '0');
    }
    for (int64_t power = 0; power < exponent; ++power) {
        magnitude *= 10;
    }
    // The sign is applied in 64 bits, so -2147483648 is accepted while 2147483648 is not.
    const int64_t whole = negative ? -magnitude : magnitude;
    if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max()) {
        return WholeNumber::OutOfRange;
    }
    value = static_cast<int32_t>(whole);
    return WholeNumber::InRange;
}
