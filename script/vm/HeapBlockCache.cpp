#include "script/vm/HeapBlockCache.hpp"

#include <cstdlib>
#include <cstring>

namespace Mivra {

HeapBlockCache::~HeapBlockCache() {
    for (void*& first : kept) {
        while (void* block = first) {
            std::memcpy(&first, block, sizeof(first));
            std::free(block);
        }
    }
}

// A block of a kept size is made as large as any size of its class, so that it serves them all.
void* HeapBlockCache::Take(size_t size) {
    if (size > LargestKeptSize) return std::calloc(1, size);
    void*& first = kept[ClassOf(size)];
    void* block = first;
    if (block != nullptr) {
        std::memcpy(&first, block, sizeof(first));
        retainedBytes -= ClassOf(size) * SizeStep;
    } else {
        block = std::malloc(ClassOf(size) * SizeStep);
        if (block == nullptr) return nullptr;
    }
    return std::memset(block, 0, size);
}

void HeapBlockCache::Give(void* block, size_t size) {
    const size_t blockSize = ClassOf(size) * SizeStep;
    if (size > LargestKeptSize || retainedBytes + blockSize > retainedBytesLimit) {
        std::free(block);
        return;
    }
    void*& first = kept[ClassOf(size)];
    std::memcpy(block, &first, sizeof(first));
    first = block;
    retainedBytes += blockSize;
}

}  // namespace Mivra
