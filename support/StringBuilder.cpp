#include "support/StringBuilder.hpp"

#include <cstdlib>
#include <cstring>

namespace Vorn {

StringBuilder::StringBuilder(Memory::Heap* heap, uint32_t pageSize) : pages(heap), pageSize(pageSize) {}

StringBuilder::StringBuilder(const StringBuilder& other)
    : pages(other.pages.GetHeap()), pageSize(other.pageSize) {
    for (uint32_t i = 0; i < other.pages.Size(); ++i) {
        const char* page = *other.pages[i];
        Append(page, page == other.currentPage ? other.used : pageSize);
    }
}

StringBuilder::~StringBuilder() {
    for (char* page : pages) std::free(page);
}

void StringBuilder::OpenPage() {
    currentPage = static_cast<char*>(std::malloc(pageSize));
    used = 0;
    pages.PushBack(currentPage);
}

void StringBuilder::Append(const char* bytes, uint32_t count) {
    if (currentPage == nullptr) OpenPage();
    while (used + count > pageSize) {
        uint32_t room = pageSize - used;
        if (room != 0) std::memcpy(currentPage + used, bytes, room);
        totalLength += room;
        bytes += room;
        count -= room;
        OpenPage();
    }
    if (count != 0) std::memcpy(currentPage + used, bytes, count);
    used += count;
    totalLength += count;
}

void StringBuilder::Append(const char* begin, const char* end) { Append(begin, static_cast<uint32_t>(end - begin)); }

void StringBuilder::CopyTo(char* destination, uint32_t size) const {
    if (size < totalLength) return;
    for (const char* page : pages) {
        uint32_t filled = page == currentPage ? used : pageSize;
        std::memcpy(destination, page, filled);
        destination += filled;
    }
}

// Text on one page, as most is, goes straight into the String.
String StringBuilder::ToString() const {
    if (pages.Size() == 1) return String(currentPage, totalLength);
    char* buffer = static_cast<char*>(std::malloc(size_t(totalLength) + 1));
    CopyTo(buffer, totalLength);
    buffer[totalLength] = '\0';
    String text(buffer, totalLength);
    std::free(buffer);
    return text;
}

}  // namespace Vorn
