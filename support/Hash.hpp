#pragma once

#include <cstdint>

namespace Vorn {

// Thomas Wang's shift-multiply mix, for 32-bit integer, character and pointer keys.
constexpr uint32_t HashInteger32(uint32_t key) {
    uint32_t a = (key ^ 61u) ^ (key >> 16);
    a = a + (a << 3);
    a = a ^ (a >> 4);
    a = a * 0x27D4EB2Du;
    a = a ^ (a >> 15);
    return a;
}

// Thomas Wang's 64-to-32-bit mix, for the 64-bit identities of types.
constexpr uint32_t HashInteger64(const uint64_t* key) {
    uint64_t k = *key;
    k = ~k + (k << 18);
    k = k ^ (k >> 31);
    k = k * 21u;
    k = k ^ (k >> 11);
    k = k + (k << 6);
    k = k ^ (k >> 22);
    return static_cast<uint32_t>(k);
}

// The home slot of a 64-bit key in a table of capacity slots.
constexpr uint32_t HashInteger64(const uint64_t* key, uint32_t capacity) { return HashInteger64(key) % capacity; }

}  // namespace Vorn
