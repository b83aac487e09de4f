/*
 * Slow path of the page allocator: a block that does not fit behind the last one opens a page from
 * malloc, and the page table holds it until FreePages returns each page to the allocator it came
 * from.
 */
#include "support/PagedBuffer.hpp"

#include <cstdlib>

namespace Vorn {

template <uint32_t PageSize>
typename PagedBuffer<PageSize>::PageEntry* PagedBuffer<PageSize>::NewPage() {
    return pages.PushBack(PageEntry{static_cast<unsigned char*>(std::malloc(PageSize)), 0, 0});
}

template <uint32_t PageSize>
void* PagedBuffer<PageSize>::AllocateOnNewPage(uint32_t size, uint32_t* offset) {
    if (size >= PageSize) {
        if (offset != nullptr) *offset = 0;
        return nullptr;
    }
    PageEntry* page = NewPage();
    page->used = size;
    // The new page is already counted, so the third page of 512 gives offset 2 * 512 = 1024.
    if (offset != nullptr) *offset = (pages.Size() - 1) * PageSize;
    return page->page;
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
