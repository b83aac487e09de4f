#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace Vorn {

// Memory for many small objects that live and go together: bump allocation from blocks that
// grow from 4 KB to 64 KB, all freed at once when the arena is destroyed. An arena that has
// grown to a few megabytes goes on in blocks of whole huge pages, which it fills with one fault
// per huge page. The arena never runs a destructor: its owner destroys what it placed there
// before that.
class BlockArena {
public:
    BlockArena() = default;
    BlockArena(const BlockArena&) = delete;
    BlockArena& operator=(const BlockArena&) = delete;
    ~BlockArena();

    // Uninitialised room for size bytes at a multiple of alignment (a power of two of at most
    // the alignment of std::max_align_t); null when no block can be had.
    void* Allocate(size_t size, size_t alignment) {
        const uintptr_t start = (reinterpret_cast<uintptr_t>(cursor) + alignment - 1) & ~(alignment - 1);
        if (cursor == nullptr || start + size > reinterpret_cast<uintptr_t>(limit))
            return AllocateInNewBlock(size, alignment);
        cursor = reinterpret_cast<unsigned char*>(start + size);
        return reinterpret_cast<void*>(start);
    }

    // An object of the type made in the arena from the arguments; throws std::bad_alloc when
    // there is no room, as new does.
    template <typename T, typename... Arguments>
    T* Make(Arguments&&... arguments) {
        void* room = Allocate(sizeof(T), alignof(T));
        if (room == nullptr) throw std::bad_alloc();
        return new (room) T(std::forward<Arguments>(arguments)...);
    }

private:
    struct Block {
        Block* Previous;
        size_t Size;
    };
    // Allocate when the open block has no room: opens one that holds the request.
    void* AllocateInNewBlock(size_t size, size_t alignment);
    // Opens a block that holds at least size bytes at the alignment after its header; false
    // when none can be had.
    bool OpenBlock(size_t size, size_t alignment);
    // The size of the block to open for size bytes at the alignment.
    size_t BlockSizeFor(size_t size, size_t alignment) const;

    unsigned char* cursor = nullptr;
    unsigned char* limit = nullptr;
    Block* last = nullptr;
    size_t nextBlockSize = 4 * 1024;
    // The bytes of every block opened so far.
    size_t heldBytes = 0;
};

}  // namespace Vorn
