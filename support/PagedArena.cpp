#include "support/PagedArena.hpp"

#include <cstdlib>
#include <cstring>

namespace Vorn {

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
