#pragma once

#include <cstdint>
#include <utility>

#include "script/vm/Any.hpp"
#include "support/Hash.hpp"
#include "support/HashMap.hpp"

namespace Mivra {

// A key as a script map stores it: the value, as an Any of the map's key type, and the hash it
// had when it was stored. A key that refers to an object hashes by the object's address, which
// its handle no longer gives once the object is gone; the stored hash keeps such a key in the
// chain it was stored in, so the table stays whole, and a key whose hash has changed since
// matches no key any more.
struct StoredKey {
    explicit StoredKey(Any value) : Value(std::move(value)), Hash(HashOf(Value)) {}

    // The value's hash mixed again: the table takes a key's home slot from the low bits of its
    // hash, and the hash of an object is its address, whose low bits are alike for every object.
    static uint32_t HashOf(const Any& value) { return Vorn::HashInteger32(Vorn::KeyTraits<Any>::Hash(value)); }

    Any Value;
    uint32_t Hash;
};

struct StoredKeyTraits {
    static uint32_t Hash(const StoredKey& key) { return key.Hash; }
    // stored is a key of the map and probe the one looked up or inserted, whose hash is current.
    static bool Equal(const StoredKey& stored, const StoredKey& probe) {
        return stored.Hash == probe.Hash && stored.Value == probe.Value &&
               StoredKey::HashOf(stored.Value) == stored.Hash;
    }
};

// The object of every HashMap[K, V]: keys of the type K and values as Anys of the type V.
using ScriptHashMap = Vorn::HashMap<StoredKey, Any, StoredKeyTraits>;

}  // namespace Mivra
