/*
 * Collects text piece by piece in malloc pages of pageSize bytes, then joins them into one String.
 * Append fills the current page and opens the next when bytes remain, so the pages stand in text
 * order and those before the current one are full; copying relies on that. A failed append marks
 * the builder for good, and TryToString then gives no text.
 */
#include "support/StringBuilder.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Vorn {

StringBuilder::StringBuilder(Memory::Heap* heap, uint32_t pageSize, uint32_t sizeLimit)
    : pages(heap), pageSize(pageSize), sizeLimit(sizeLimit) {}

// Replays the pages through Append, so the copy owns its own memory. A failure of the source
// carries over.
StringBuilder::StringBuilder(const StringBuilder& other)
    : pages(other.pages.GetHeap()), pageSize(other.pageSize), sizeLimit(other.sizeLimit), failed(other.failed) {
    for (uint32_t i = 0; i < other.pages.Size(); ++i) {
        const char* page = *other.pages[i];
        Append(page, page == other.currentPage ? other.used : pageSize);
    }
}

StringBuilder::~StringBuilder() {
    for (char* page : pages) std::free(page);
}

bool StringBuilder::Fail() {
    failed = true;
    return false;
}

bool StringBuilder::OpenPage() {
    auto* page = static_cast<char*>(std::malloc(pageSize));
    if (page == nullptr) return false;
    currentPage = page;
    used = 0;
    pages.PushBack(currentPage);
    return true;
}

bool StringBuilder::Append(const char* bytes, uint32_t count) {
    // Subtracting keeps the sum from wrapping, as totalLength never passes sizeLimit: with a limit
    // of 100 and 90 held, 10 bytes pass and 11 fail before any is copied.
    if (count > sizeLimit - totalLength) return Fail();
    if (currentPage == nullptr && !OpenPage()) return Fail();
    // With pages of 8 and 6 used, 13 bytes split into 2, 8 and 3. An exact fit leaves the page
    // full, and the next opens only when more bytes come.
    while (count > pageSize - used) {
        uint32_t room = pageSize - used;
        if (room != 0) std::memcpy(currentPage + used, bytes, room);
        used += room;
        totalLength += room;
        bytes += room;
        count -= room;
        if (!OpenPage()) return Fail();
    }
    if (count != 0) std::memcpy(currentPage + used, bytes, count);
    used += count;
    totalLength += count;
    return true;
}

bool StringBuilder::Append(const char* begin, const char* end) {
    auto count = static_cast<size_t>(end - begin);
    // Checked at full width, before the cast could cut a huge length down to a small one.
    if (count > sizeLimit) return Fail();
    return Append(begin, static_cast<uint32_t>(count));
}

void StringBuilder::CopyTo(char* destination, uint32_t size) const {
    if (size < totalLength) return;
    for (const char* page : pages) {
        uint32_t filled = page == currentPage ? used : pageSize;
        std::memcpy(destination, page, filled);
        destination += filled;
    }
}

String StringBuilder::ToString() const {
    String text;
    if (!TryToString(text)) {
        std::fprintf(stderr, "Out of memory: a text of %u bytes or more cannot be made\n", totalLength);
        std::abort();
    }
    return text;
}

// Text on one page, as most is, goes straight into the String; no text gives the empty String,
// which takes no memory.
bool StringBuilder::TryToString(String& text) const {
    if (failed) return false;
    if (totalLength == 0) {
        text = String();
        return true;
    }
    if (pages.Size() <= 1) return String::TryCreate(currentPage, totalLength, text);
    auto* buffer = static_cast<char*>(std::malloc(totalLength));
    if (buffer == nullptr) return false;
    CopyTo(buffer, totalLength);
    bool made = String::TryCreate(buffer, totalLength, text);
    std::free(buffer);
    return made;
}

}  // namespace Vorn
