#pragma once

#include "script/vm/LiveObjects.hpp"

#include <cstdint>
#include <vector>

class IEntity;

// A list of game objects that scripts make and fill ("MArray"). It does not keep its objects
// alive: an entry whose object the engine has destroyed reads as null.
class MArray {
public:
    MArray() = default;
    // Copies take the entries; a list assigned to itself stays as it is.
    MArray(const MArray& other) = default;
    MArray& operator=(const MArray& other) = default;

    // The entry at index; null outside 0 to Length - 1.
    IEntity* Get(int32_t index) const;
    // Replaces the entry at index; nothing outside 0 to Length - 1.
    void Set(int32_t index, IEntity* object);
    // Appends the object, null included.
    void Add(IEntity* object) { entries.emplace_back(object); }
    int32_t GetLength() const { return static_cast<int32_t>(entries.size()); }
    // Empties the list; the storage stays for reuse.
    void Clear() { entries.clear(); }

private:
    std::vector<Mivra::LiveReference<IEntity>> entries;
};
