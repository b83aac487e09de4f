#pragma once

#include <cstdint>
#include <cstring>

#include "support/Array.hpp"
#include "support/PagedBuffer.hpp"

namespace Vorn {

// Zero-filled blocks of at most 508 bytes from 512-byte pages, each known by its offset.
// A block given with callbacks is recorded so that Clear can destroy what was placed there;
// the copy callback is kept for the arena's users and never called by the arena.
class PagedArena {
public:
    static constexpr uint32_t PageSize = 512;

    using DestroyCallback = void (*)(void* block);
    using CopyCallback = void (*)(void* destination, const void* source);

    struct BlockRecord {
        uint32_t offset;
        DestroyCallback destroy;
        CopyCallback copy;
    };

    PagedArena() = default;
    // The record and page tables are kept on the heap, and so are the pages that FitLastPage
    // fits; the pages that blocks are allocated from come from malloc.
    explicit PagedArena(Memory::Heap* heap) : records(heap), buffer(heap) {}
    PagedArena(const PagedArena&) = delete;
    PagedArena& operator=(const PagedArena&) = delete;
    ~PagedArena() {
        // Most arenas of a library's functions never hold a block.
        if (records.Size() != 0 || buffer.PageCount() != 0) Clear();
    }

    // A zero-filled block of size rounded up to a multiple of 4, at a multiple of 4 bytes. A
    // rounded size of PageSize or more is refused: null, offset 0, and the arena is left
    // unchanged. The offset is written when offset is given.
    void* Allocate(uint32_t size, DestroyCallback destroy = nullptr, CopyCallback copy = nullptr,
                   uint32_t* offset = nullptr) {
        return AllocateAligned(size, 4, destroy, copy, offset);
    }
    // The same at a multiple of alignment (a power of two of at least 4), for a block that
    // holds pointers; the bytes skipped to reach it belong to no block. Inlined, so that a
    // constant size zero-fills with a few stores.
    [[gnu::always_inline]] void* AllocateAligned(uint32_t size, uint32_t alignment, DestroyCallback destroy = nullptr,
                          CopyCallback copy = nullptr, uint32_t* offset = nullptr) {
        // Rounded in 64 bits so that a size near the 32-bit limit cannot wrap to a small one.
        const uint64_t rounded = (uint64_t(size) + 3) & ~uint64_t(3);
        if (rounded >= PageSize) {
            if (offset != nullptr) *offset = 0;
            return nullptr;
        }
        const auto blockSize = static_cast<uint32_t>(rounded);
        buffer.total += blockSize;
        uint32_t blockOffset = 0;
        void* block = buffer.Allocate(blockSize, &blockOffset, alignment);
        std::memset(block, 0, blockSize);
        if (offset != nullptr) *offset = blockOffset;
        if (destroy != nullptr || copy != nullptr) records.PushBack(BlockRecord{blockOffset, destroy, copy});
        return block;
    }

    // Calls the destroy callbacks in allocation order, then frees every page. The record and
    // page tables keep their storage.
    void Clear();

    // Moves the blocks of the last page to a page of just the bytes they take, at the same
    // offsets: a block with a copy callback is copied by it and then destroyed, the others byte
    // for byte. Blocks allocated afterwards go to a new page. Nothing moves when the page holds a
    // block that has a destroy callback but no copy callback.
    void FitLastPage();

    unsigned char* At(uint32_t offset) const { return buffer.At(offset); }
    uint32_t Total() const { return buffer.Total(); }
    uint32_t PageCount() const { return buffer.PageCount(); }
    const Array<BlockRecord>& Records() const { return records; }

private:
    Array<BlockRecord> records;
    PagedBuffer<PageSize> buffer;
};

}  // namespace Vorn
