#pragma once

#include <cstdint>

// The Windows virtual-key numbers of the keys the game reads; a letter's number is its capital's.
namespace VirtualKey {

enum : int32_t {
    Enter = 0x0D,
    Escape = 0x1B,
    Space = 0x20,
    Left = 0x25,
    Up = 0x26,
    Right = 0x27,
    Down = 0x28,
    A = 'A',
    D = 'D',
    E = 'E',
    F = 'F',
    H = 'H',
    S = 'S',
    W = 'W',
};

}  // namespace VirtualKey
