#pragma once

#include <cstdint>

#include "support/Array.hpp"

namespace Mivra {

class SyntaxNode;
class SyntaxType;

// The stacks of slots that the frames of one thread share: one of node slots, one of
// syntax-type slots.
struct SlotStacks {
    Vorn::Array<SyntaxNode**> Nodes;
    Vorn::Array<SyntaxType**> Types;
    // Frames of either kind that are open.
    uint32_t OpenFrames = 0;

    static SlotStacks& OfThread() {
        thread_local SlotStacks stacks;
        return stacks;
    }

    Vorn::Array<SyntaxNode**>& Of(SyntaxNode*) { return Nodes; }
    Vorn::Array<SyntaxType**>& Of(SyntaxType*) { return Types; }
};

// The slots that one tree operation (destruction, cloning, walking, parent links) gathers from
// one node, kept on a stack that every operation of the thread shares. A frame appends the
// node's slots above those of the frames it runs within and drops them when it closes; both
// stacks give their blocks back when the outermost frame closes. So a whole tree is walked,
// copied or freed with a few allocations rather than one per node.
//
// Nested operations may grow the stack and move its block: slots are read by index, never
// held by address across a nested operation.
template <typename Root>
class SlotFrame {
public:
    SlotFrame()
        : stacks(SlotStacks::OfThread()), stack(stacks.Of(static_cast<Root*>(nullptr))), base(stack.Size()) {
        ++stacks.OpenFrames;
    }
    SlotFrame(const SlotFrame&) = delete;
    SlotFrame& operator=(const SlotFrame&) = delete;
    ~SlotFrame() {
        stack.Resize(base);
        if (--stacks.OpenFrames == 0) {
            stacks.Nodes.Deallocate();
            stacks.Types.Deallocate();
        }
    }

    // What the slot operations append to.
    Vorn::Array<Root**>& Slots() { return stack; }
    // The number of slots appended since the frame opened.
    uint32_t Size() const { return stack.Size() - base; }
    Root** operator[](uint32_t index) const { return *stack[base + index]; }

private:
    SlotStacks& stacks;
    Vorn::Array<Root**>& stack;
    uint32_t base;
};

}  // namespace Mivra
