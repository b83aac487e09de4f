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

    // The page table is counted on heap; the pages themselves come from malloc, uncounted. The
    // text never grows past sizeLimit bytes.
    explicit StringBuilder(Memory::Heap* heap = Memory::GetGlobalHeap(), uint32_t pageSize = DefaultPageSize,
                           uint32_t sizeLimit = String::MaxSize);
    // A builder with its own pages holding the same text.
    StringBuilder(const StringBuilder& other);
    StringBuilder& operator=(const StringBuilder&) = delete;
    ~StringBuilder();

    // False when the text would grow past the size limit (nothing is appended then) or memory
    // for a page cannot be had (the text then ends with what fitted); the builder has failed
    // from then on.
    bool Append(const char* bytes, uint32_t count);
    bool Append(const char* begin, const char* end);

    // Copies the whole text, without a NUL, when it fits in size bytes; otherwise copies nothing.
    void CopyTo(char* destination, uint32_t size) const;
    // The whole text. For a builder that failed, whose text lacks what was refused, this ends
    // the process; code that appends text of a length it does not control asks TryToString.
    String ToString() const;
    // The whole text in text; false, with text unchanged, when the builder failed or the memory
    // for the text cannot be had.
    bool TryToString(String& text) const;

    uint32_t Size() const { return totalLength; }
    bool Failed() const { return failed; }

private:
    bool OpenPage();
    bool Fail();

    Array<char*> pages;
    uint32_t pageSize;
    uint32_t sizeLimit;
    uint32_t totalLength = 0;
    // Bytes filled in the current page.
    uint32_t used = 0;
    // The last page; null before the first append.
    char* currentPage = nullptr;
    bool failed = false;
};

}  // namespace Vorn
