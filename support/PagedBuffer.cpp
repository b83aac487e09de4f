#include "support/PagedBuffer.hpp"

#include <cstdlib>

namespace Vorn {

template <uint32_t PageSize>
PagedBuffer<PageSize>::~PagedBuffer() {
    if (pages.Size() != 0) FreePages();
}

template <uint32_t PageSize>
typename PagedBuffer<PageSize>::PageEntry* PagedBuffer<PageSize>::NewPage() {
    return pages.PushBack(PageEntry{static_cast<unsigned char*>(std::malloc(PageSize)), 0, 0});
}

template <uint32_t PageSize>
void* PagedBuffer<PageSize>::Allocate(uint32_t size, uint32_t* offset, uint32_t alignment) {
    if (size >= PageSize) {
        if (offset != nullptr) *offset = 0;
        return nullptr;
    }
    // Pages start at addresses aligned for any value, so an aligned position is an aligned address.
    auto alignedUse = [alignment](const PageEntry& page) { return (page.used + alignment - 1) & ~(alignment - 1); };
    if (pages.Size() == 0 || alignedUse(*pages.Back()) >= PageSize || size >= PageSize - alignedUse(*pages.Back()))
        NewPage();
    PageEntry* last = pages.Back();
    uint32_t start = alignedUse(*last);
    last->used = start + size;
    if (offset != nullptr) *offset = (pages.Size() - 1) * PageSize + start;
    return last->page + start;
}

template <uint32_t PageSize>
void PagedBuffer<PageSize>::FreePages() {
    for (PageEntry& entry : pages) {
        if (entry.heapBytes != 0)
            pages.GetHeap()->Deallocate(entry.page, entry.heapBytes);
        else
            std::free(entry.page);
    }
    pages.Clear();
}

template class PagedBuffer<256>;
template class PagedBuffer<512>;
template class PagedBuffer<1024>;

}  // namespace Vorn
