#pragma once

#include <cstdint>

#include "support/Array.hpp"

namespace Mivra {

// The slots that one tree operation (destruction, cloning, walking, parent links) gathers from
// one node, kept on a stack that every operation of the thread shares. A frame appends the
// node's slots above those of the frames it runs within and drops them when it closes; the
// stack's block is freed when the last slot is dropped. So a whole tree is walked, copied or
// freed with a few allocations rather than one per node.
//
// Nested operations may grow the stack and move its block: slots are read by index, never
// held by address across a nested operation.
template <typename Root>
class SlotFrame {
public:
    SlotFrame() : stack(Stack()), base(stack.Size()) {}
    SlotFrame(const SlotFrame&) = delete;
    SlotFrame& operator=(const SlotFrame&) = delete;
    ~SlotFrame() {
        stack.Resize(base);
        if (base == 0) stack.Deallocate();
    }

    // What the slot operations append to.
    Vorn::Array<Root**>& Slots() { return stack; }
    // The number of slots appended since the frame opened.
    uint32_t Size() const { return stack.Size() - base; }
    Root** operator[](uint32_t index) const { return *stack[base + index]; }

private:
    static Vorn::Array<Root**>& Stack() {
        thread_local Vorn::Array<Root**> slots;
        return slots;
    }

    Vorn::Array<Root**>& stack;
    uint32_t base;
};

}  // namespace Mivra
