#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "support/PagedArena.hpp"

namespace Mivra {

class BoundType;
class Function;

// Small records that natives read at run time from the user data of their Function or of its
// owner type: the first block of that arena. Records are plain bytes; each is registered with a
// destroy callback that does nothing and a copy callback that copies the whole record, so an
// arena copy carries it intact whatever its size on this target.
template <typename Record>
void CopyUserData(void* destination, const void* source) {
    if (destination != nullptr) std::memcpy(destination, source, sizeof(Record));
}

inline void DestroyNothing(void*) {}

// Places a copy of the record in the arena as its first block; null when the arena refuses it.
// The arena's page is fitted to what it holds: a block added later starts a new page.
template <typename Record>
void* AttachUserData(Vorn::PagedArena& arena, const Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>, "user data is copied byte for byte");
    uint32_t offset = 0;
    void* block = arena.Allocate(sizeof(Record), DestroyNothing, CopyUserData<Record>, &offset);
    if (block == nullptr) return nullptr;
    std::memcpy(block, &record, sizeof(Record));
    // Most arenas hold this one record: their page keeps only the room of what it holds.
    arena.FitLastPage();
    return arena.At(offset);
}

// A copy of the record that the arena's first block holds.
template <typename Record>
Record ReadUserData(const Vorn::PagedArena& arena) {
    Record record;
    std::memcpy(&record, arena.At(0), sizeof(Record));
    return record;
}

// What the Math functions that check their components or their argument range keep of their
// overload.
struct ComponentCheckData {
    // The components of ArgumentType: its size divided by its element type's size.
    uint32_t Count;
    // The printf format of the error message; null for a function that raises none.
    const char* MessageFormat;
    // The type the overload is bound for.
    BoundType* ArgumentType;
};

// Attaches the record to the function's user data; null when the arena refused it.
void* AttachComponentCheckData(Function* function, const ComponentCheckData& record);

}  // namespace Mivra
