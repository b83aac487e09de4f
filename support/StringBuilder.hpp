#pragma once

#include <cstdint>

#include "support/Array.hpp"
#include "support/Memory.hpp"
#include "support/String.hpp"

namespace Vorn {

// Gathers text in pages of a fixed size. Text once appended never moves until it is gathered,
// so growing costs one page and one page-table entry.
class StringBuilder {
public:
    static constexpr uint32_t DefaultPageSize = 512;

    // The page table is counted on heap; the pages themselves come from malloc, uncounted.
    explicit StringBuilder(Memory::Heap* heap = Memory::GetGlobalHeap(), uint32_t pageSize = DefaultPageSize);
    // A builder with its own pages holding the same text.
    StringBuilder(const StringBuilder& other);
    StringBuilder& operator=(const StringBuilder&) = delete;
    ~StringBuilder();

    void Append(const char* bytes, uint32_t count);
    void Append(const char* begin, const char* end);

    // Copies the whole text, without a NUL, when it fits in size bytes; otherwise copies nothing.
    void CopyTo(char* destination, uint32_t size) const;
    String ToString() const;

    uint32_t Size() const { return totalLength; }

private:
    void OpenPage();

    Array<char*> pages;
    uint32_t pageSize;
    uint32_t totalLength = 0;
    // Bytes filled in the current page.
    uint32_t used = 0;
    // The last page; null before the first append.
    char* currentPage = nullptr;
};

}  // namespace Vorn
