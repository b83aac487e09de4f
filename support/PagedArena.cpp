#include "support/PagedArena.hpp"

#include <cstdlib>
#include <cstring>

namespace Vorn {

PagedArena::~PagedArena() {
    // Most arenas of a library's functions never hold a block.
    if (records.Size() != 0 || buffer.PageCount() != 0) Clear();
}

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

void PagedArena::FitLastPage() {
    if (buffer.pages.Size() == 0) return;
    auto& last = *buffer.pages.Back();
    if (last.used >= PageSize) return;
    const uint32_t pageStart = (buffer.pages.Size() - 1) * PageSize;
    for (const BlockRecord& record : records)
        if (record.offset >= pageStart && record.destroy != nullptr && record.copy == nullptr) return;
    // At least one byte, so that the page is never a null pointer. The page table's heap gives a
    // block aligned for any constant, and no other allocator is asked: a library's functions fit
    // their pages into the library's own memory.
    const uint32_t fittedBytes = last.used == 0 ? 1 : last.used;
    auto* fitted = static_cast<unsigned char*>(buffer.pages.GetHeap()->Allocate(fittedBytes));
    if (fitted == nullptr) return;
    std::memcpy(fitted, last.page, last.used);
    for (const BlockRecord& record : records) {
        if (record.offset < pageStart || record.copy == nullptr) continue;
        const uint32_t inPage = record.offset - pageStart;
        record.copy(fitted + inPage, last.page + inPage);
        if (record.destroy != nullptr) record.destroy(last.page + inPage);
    }
    std::free(last.page);
    last.page = fitted;
    last.used = PageSize;
    last.heapBytes = fittedBytes;
}

void PagedArena::Clear() {
    for (const BlockRecord& record : records)
        if (record.destroy != nullptr) record.destroy(buffer.At(record.offset));
    records.Clear();
    buffer.total = 0;
    buffer.FreePages();
}

}  // namespace Vorn
