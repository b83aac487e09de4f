#pragma once

#include <cstddef>

namespace Platform {

// The size of a huge page: blocks of whole multiples of it, allocated by AllocatePages, are
// backed by huge pages where the system offers them, so that touching them for the first time
// costs one fault per huge page rather than one per small page.
constexpr size_t HugePageSize = 2 * 1024 * 1024;

// Zero-filled memory of size bytes straight from the system, at a multiple of HugePageSize,
// its whole huge pages advised to be backed by huge pages; null when the system has none.
// FreePages gives it back.
void* AllocatePages(size_t size);
void FreePages(void* memory, size_t size);

// Advises that the whole huge pages within [memory, memory + size) of memory from anywhere,
// such as a large heap block, be backed by huge pages once touched. Only advice: nothing
// changes for the memory's owner.
void AdviseHugePages(void* memory, size_t size);

}  // namespace Platform
