#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "script/types/Function.hpp"
#include "support/Array.hpp"
#include "support/Memory.hpp"

namespace Mivra {

// Blocks in which the code, offsets and location runs of a function grow while it is emitted.
// A generator lends one set to each function that it emits and gets it back, emptied but with
// its room, when the function's code is finished: functions then grow in room that earlier ones
// made, and each keeps only blocks of its own size.
struct CodeBuffers {
    Vorn::Array<unsigned char> Code;
    Vorn::Array<uint32_t> Offsets;
    Vorn::Array<LocationRun> Runs;
};

// The function, which has no code yet, emits into the blocks of the buffers from now on.
void BorrowCodeBuffers(Function& function, CodeBuffers& buffers);
// Function::FinishCode for a function that borrowed the buffers, which get their blocks back
// emptied.
void FinishCode(Function& function, CodeBuffers& buffers);

// Moves the elements of the working array into a block of exactly the capacity on the heap,
// which becomes the block of fitted; the working array keeps its own block, emptied. When no
// block can be had, fitted takes the working array as it is.
template <typename T>
void MoveIntoFittedBlock(Vorn::Array<T>& working, Vorn::Array<T>& fitted, Vorn::Memory::Heap* heap,
                         uint32_t capacity) {
    Vorn::Array<T> block(heap);
    if (capacity != 0) block.SetCapacity(capacity);
    if (block.Capacity() != capacity) {
        fitted.Swap(working);
        return;
    }
    if constexpr (std::is_trivially_copyable_v<T>) {
        // Copied over the fresh block's bytes as they are, with no zero fill first.
        if (working.Size() != 0) std::memcpy(block.begin(), working.begin(), working.Size() * sizeof(T));
        block.SetCount(working.Size());
    } else {
        for (T& element : working) block.PushBack(std::move(element));
    }
    working.Clear();
    fitted.Swap(block);
}

}  // namespace Mivra
