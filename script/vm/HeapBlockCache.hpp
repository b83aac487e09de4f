#pragma once

#include <cstddef>
#include <cstdint>

namespace Mivra {

// The zero-filled blocks of one script heap's objects. Blocks given back are kept by size, for
// the next objects of that size, up to a limit of bytes in all: a script that makes and drops
// objects by the thousand reuses the same few blocks, warm in the cache, rather than taking
// memory from the C heap and handing it to the system and back again.
class HeapBlockCache {
public:
    // Kept blocks are sized in steps of this many bytes.
    static constexpr size_t SizeStep = 16;
    // Larger blocks go straight back to the C heap.
    static constexpr size_t LargestKeptSize = 2048;

    // A cache that keeps at most the bytes; with 0 every block goes back to the C heap at once.
    explicit HeapBlockCache(size_t retainedBytesLimit) : retainedBytesLimit(retainedBytesLimit) {}
    HeapBlockCache(const HeapBlockCache&) = delete;
    HeapBlockCache& operator=(const HeapBlockCache&) = delete;
    // Frees the blocks it keeps.
    ~HeapBlockCache();

    // A block of size bytes, all zero; null when the system has no memory for it.
    void* Take(size_t size);
    // Takes back a block that Take gave for the same size, whose bytes from written on are still
    // zero: only the others are zeroed again when the block is taken next.
    void Give(void* block, size_t size, size_t written);

private:
    static constexpr size_t ClassCount = LargestKeptSize / SizeStep + 1;
    // The index of the blocks of the size: sizes that round up to one step share one.
    static size_t ClassOf(size_t size) { return (size + SizeStep - 1) / SizeStep; }

    // A kept block holds the next kept block of its class and the bytes written in it; the
    // smallest block holds both.
    struct KeptBlock {
        void* Next;
        size_t Written;
    };
    static_assert(sizeof(KeptBlock) <= SizeStep);

    // The kept blocks of each class, the last given first.
    void* kept[ClassCount] = {};
    size_t retainedBytes = 0;
    size_t retainedBytesLimit;
};

}  // namespace Mivra
