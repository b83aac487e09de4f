#include "platform/os/PageMemory.hpp"

#include <sys/mman.h>

#include <cstdint>

namespace Platform {

void* AllocatePages(size_t size) {
    // Maps one huge page more than asked and unmaps what lies before and after the aligned
    // block, so that the whole block can be backed by huge pages.
    const size_t mapped = size + HugePageSize;
    void* memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(memory);
    const uintptr_t aligned = (start + HugePageSize - 1) & ~(uintptr_t{HugePageSize} - 1);
    if (aligned > start) munmap(memory, aligned - start);
    const size_t after = start + mapped - (aligned + size);
    if (after > 0) munmap(reinterpret_cast<void*>(aligned + size), after);
    AdviseHugePages(reinterpret_cast<void*>(aligned), size);
    return reinterpret_cast<void*>(aligned);
}

void AdviseHugePages(void* memory, size_t size) {
    const auto start = reinterpret_cast<uintptr_t>(memory);
    const uintptr_t first = (start + HugePageSize - 1) & ~(uintptr_t{HugePageSize} - 1);
    const uintptr_t last = (start + size) & ~(uintptr_t{HugePageSize} - 1);
    // Without huge pages the memory is still good memory, so a refusal changes nothing.
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void FreePages(void* memory, size_t size) {
    if (memory != nullptr) munmap(memory, size);
}

}  // namespace Platform
