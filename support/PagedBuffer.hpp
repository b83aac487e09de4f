#pragma once

#include <cstdint>

#include "support/Array.hpp"

namespace Vorn {

class PagedArena;

// Hands out small blocks carved from fixed-size pages that never move, so a block is known
// by its byte offset (page index * PageSize + position in the page) as well as by its
// address, both valid until the pages are freed. Pages come from malloc and are not counted
// on any heap, except the fitted pages that the owning PagedArena takes from the page table's
// heap; the page table is an Array counted on its heap. Built for page sizes 256 (bytecode),
// 512 (the arena's) and 1024.
template <uint32_t PageSize>
class PagedBuffer {
public:
    struct PageEntry {
        unsigned char* page;
        uint32_t used;
        // The size of a page that came from the page table's heap; 0 for a page from malloc.
        uint32_t heapBytes;
    };

    PagedBuffer() = default;
    // The page table is kept on the heap.
    explicit PagedBuffer(Memory::Heap* heap) : pages(heap) {}
    PagedBuffer(const PagedBuffer&) = delete;
    PagedBuffer& operator=(const PagedBuffer&) = delete;
    ~PagedBuffer() {
        if (pages.Size() != 0) FreePages();
    }

    // Appends an empty page to the page table and returns its entry.
    PageEntry* NewPage();

    // A block of size bytes from the last page when size is strictly smaller than its free
    // bytes from the first multiple of alignment on, else from the start of a new page. A size
    // of PageSize or more cannot fit any page: it gives null and offset 0. The offset is
    // written when offset is given. alignment is a power of two.
    void* Allocate(uint32_t size, uint32_t* offset = nullptr, uint32_t alignment = 1) {
        if (pages.Size() != 0) {
            PageEntry* last = pages.Back();
            // Pages start at addresses aligned for any value, so an aligned position is an
            // aligned address.
            const uint32_t start = (last->used + alignment - 1) & ~(alignment - 1);
            if (start < PageSize && size < PageSize - start) {
                last->used = start + size;
                if (offset != nullptr) *offset = (pages.Size() - 1) * PageSize + start;
                return last->page + start;
            }
        }
        return AllocateOnNewPage(size, offset);
    }

    // The address of the byte at offset.
    unsigned char* At(uint32_t offset) const { return pages[offset / PageSize]->page + offset % PageSize; }

    uint32_t PageCount() const { return pages.Size(); }
    const PageEntry& Page(uint32_t index) const { return *pages[index]; }
    uint32_t Total() const { return total; }

    // Frees every page; the page table keeps its storage.
    void FreePages();

private:
    friend class PagedArena;

    // Allocate when the last page has no room: from the start of a new page.
    void* AllocateOnNewPage(uint32_t size, uint32_t* offset);

    Array<PageEntry> pages;
    // Bytes handed out through the owning PagedArena, which alone changes it.
    uint32_t total = 0;
};

extern template class PagedBuffer<256>;
extern template class PagedBuffer<512>;
extern template class PagedBuffer<1024>;

}  // namespace Vorn
