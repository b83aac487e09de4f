#include "script/compiler/IntegerLiteral.hpp"

#include <cstdint>
#include <limits>

namespace Mivra {

int32_t IntegerLiteralValue(const Vorn::String& text) {
    constexpr int64_t Largest = std::numeric_limits<int32_t>::max();
    int64_t value = 0;
    for (const char* digit = text.Data(); *digit >= '0' && *digit <= '9'; ++digit) {
        value = value * 10 + (*digit - '0');
        if (value > Largest) return static_cast<int32_t>(Largest);
    }
    return static_cast<int32_t>(value);
}

}  // namespace Mivra
