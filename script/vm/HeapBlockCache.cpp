#include "script/vm/HeapBlockCache.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace Mivra {

HeapBlockCache::~HeapBlockCache() {
    for (void* first : kept) {
        while (void* block = first) {
            first = static_cast<KeptBlock*>(block)->Next;
            std::free(block);
        }
    }
}

// A block of a kept size is made as large as any size of its class, so that it serves them all,
// and zero-filled whole, so that its bytes beyond any size of the class are zero too.
void* HeapBlockCache::Take(size_t size) {
    if (size > LargestKeptSize) return std::calloc(1, size);
    const size_t blockSize = ClassOf(size) * SizeStep;
    void* block = kept[ClassOf(size)];
    if (block == nullptr) return std::calloc(1, blockSize);
    const KeptBlock record = *static_cast<KeptBlock*>(block);
    kept[ClassOf(size)] = record.Next;
    retainedBytes -= blockSize;
    return std::memset(block, 0, std::max(record.Written, sizeof(KeptBlock)));
}

void HeapBlockCache::Give(void* block, size_t size, size_t written) {
    const size_t blockSize = ClassOf(size) * SizeStep;
    if (size > LargestKeptSize || retainedBytes + blockSize > retainedBytesLimit) {
        std::free(block);
        return;
    }
    new (block) KeptBlock{kept[ClassOf(size)], written};
    kept[ClassOf(size)] = block;
    retainedBytes += blockSize;
}

}  // namespace Mivra
