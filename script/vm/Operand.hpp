#pragma once

#include <cstdint>

namespace Mivra {

// Where an instruction finds or puts a value: a constant of the function, a local of the
// frame, or a field of the object that a local handle refers to. It names storage, never the
// value itself.
struct Operand {
    // Kinds of storage; a freshly emitted operand has kind 0.
    static constexpr int32_t Constant = 1;
    static constexpr int32_t Local = 2;
    static constexpr int32_t Field = 3;

    int32_t Kind = 0;
    // Constant: byte offset in the function's constant area. Local: byte offset from the frame
    // base. Field: byte offset from the frame base of the local holding the object's handle.
    int32_t Offset = 0;
    // Field: byte offset of the value inside the object; 0 for the other kinds.
    int32_t FieldOffset = 0;
};

static_assert(sizeof(Operand) == 12, "an operand is three 32-bit fields");

}  // namespace Mivra
