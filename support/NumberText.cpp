#include "support/NumberText.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

bool IsSpace(char character) { return std::isspace(static_cast<unsigned char>(character)) != 0; }

bool IsDigit(char character) { return character >= '0' && character <= '9'; }

}  // namespace

int32_t TextToInt(const char* text) {
    while (IsSpace(*text)) {
        ++text;
    }
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    // Any magnitude past this one saturates whatever its sign, so gathering stops growing here.
    constexpr int64_t Ceiling = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; IsDigit(*text); ++text) {
        magnitude = std::min(magnitude * 10 + (*text - '0'), Ceiling);
    }
    return static_cast<int32_t>(std::clamp<int64_t>(negative ? -magnitude : magnitude, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

float TextToFloat(const char* text) {
    const double value = std::strtod(text, nullptr);
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}
