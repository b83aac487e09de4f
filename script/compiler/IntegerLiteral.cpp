#include "script/compiler/IntegerLiteral.hpp"

#include <cstdint>
#include <limits>

namespace Mivra {

namespace {

// The leading decimal digits of the text, or largest when they make a greater number.
template <typename Unsigned>
Unsigned LeadingDigits(const Vorn::String& text, Unsigned largest) {
    Unsigned value = 0;
    for (const char* digit = text.Data(); *digit >= '0' && *digit <= '9'; ++digit) {
        auto next = static_cast<Unsigned>(*digit - '0');
        if (value > (largest - next) / 10) return largest;
        value = value * 10 + next;
    }
    return value;
}

}  // namespace

int32_t IntegerLiteralValue(const Vorn::String& text) {
    constexpr auto Largest = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(LeadingDigits(text, Largest));
}

int64_t DoubleIntegerLiteralValue(const Vorn::String& text) {
    return static_cast<int64_t>(LeadingDigits(text, std::numeric_limits<uint64_t>::max()));
}

}  // namespace Mivra
