#include "support/PagedBuffer.hpp"

#include <cstdlib>

namespace Vorn {

template <uint32_t PageSize>
PagedBuffer<PageSize>::~PagedBuffer() {
    total = 0;
    FreePages();
}

template <uint32_t PageSize>
typename PagedBuffer<PageSize>::PageEntry* PagedBuffer<PageSize>::NewPage() {
    return pages.PushBack(PageEntry{static_cast<unsigned char*>(std::malloc(PageSize)), 0});
}

template <uint32_t PageSize>
void* PagedBuffer<PageSize>::Allocate(uint32_t size, uint32_t* offset) {
    if (size >= PageSize) {
        if (offset != nullptr) *offset = 0;
        return nullptr;
    }
    if (pages.Size() == 0 || size >= PageSize - pages.Back()->used) NewPage();
    PageEntry* last = pages.Back();
    uint32_t start = last->used;
    last->used += size;
    if (offset != nullptr) *offset = (pages.Size() - 1) * PageSize + start;
    return last->page + start;
}

template <uint32_t PageSize>
void PagedBuffer<PageSize>::FreePages() {
    for (PageEntry& entry : pages) std::free(entry.page);
    pages.Clear();
}

template class PagedBuffer<512>;
template class PagedBuffer<1024>;

}  // namespace Vorn
