#include "support/PagedArena.hpp"

#include <cstring>

namespace Vorn {

PagedArena::~PagedArena() { Clear(); }

void* PagedArena::Allocate(uint32_t size, DestroyCallback destroy, CopyCallback copy, uint32_t* offset) {
    return AllocateAligned(size, 4, destroy, copy, offset);
}

void* PagedArena::AllocateAligned(uint32_t size, uint32_t alignment, DestroyCallback destroy, CopyCallback copy,
                                  uint32_t* offset) {
    // Rounded in 64 bits so that a size near the 32-bit limit cannot wrap to a small one.
    uint64_t rounded = (uint64_t(size) + 3) & ~uint64_t(3);
    if (rounded >= PageSize) {
        if (offset != nullptr) *offset = 0;
        return nullptr;
    }
    uint32_t blockSize = static_cast<uint32_t>(rounded);
    buffer.total += blockSize;
    uint32_t blockOffset = 0;
    void* block = buffer.Allocate(blockSize, &blockOffset, alignment);
    std::memset(block, 0, blockSize);
    if (offset != nullptr) *offset = blockOffset;
    if (destroy != nullptr || copy != nullptr) records.PushBack(BlockRecord{blockOffset, destroy, copy});
    return block;
}

void PagedArena::Clear() {
    for (const BlockRecord& record : records)
        if (record.destroy != nullptr) record.destroy(buffer.At(record.offset));
    records.Clear();
    buffer.total = 0;
    buffer.FreePages();
}

}  // namespace Vorn
