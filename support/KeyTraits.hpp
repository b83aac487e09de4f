#pragma once

#include <cstdint>
#include <type_traits>

#include "support/Hash.hpp"
#include "support/String.hpp"

namespace Vorn {

// How a hash map hashes a key and tells two keys apart. Every specialisation is stateless.
template <typename Key>
struct KeyTraits;

// 32-bit integers and characters.
template <typename Key>
    requires(std::is_integral_v<Key> && sizeof(Key) <= sizeof(uint32_t))
struct KeyTraits<Key> {
    static uint32_t Hash(Key key) { return HashInteger32(static_cast<uint32_t>(key)); }
    static bool Equal(Key a, Key b) { return a == b; }
};

// 64-bit identities.
template <typename Key>
    requires(std::is_integral_v<Key> && sizeof(Key) == sizeof(uint64_t))
struct KeyTraits<Key> {
    static uint32_t Hash(Key key) {
        uint64_t wide = static_cast<uint64_t>(key);
        return HashInteger64(&wide);
    }
    static bool Equal(Key a, Key b) { return a == b; }
};

// Pointers hash the low 32 bits of their address with the 32-bit mix and compare whole.
template <typename Pointee>
struct KeyTraits<Pointee*> {
    static uint32_t Hash(const Pointee* key) {
        return HashInteger32(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key)));
    }
    static bool Equal(const Pointee* a, const Pointee* b) { return a == b; }
};

// Strings hash to the hash stored in their node; nothing is recomputed.
template <>
struct KeyTraits<String> {
    static uint32_t Hash(const String& key) { return key.Hash(); }
    static bool Equal(const String& a, const String& b) { return a == b; }
};

// What an insertion does when the key is stored already. Each policy is called with the
// stored pair and the pair being inserted, and its answer is what the insertion returns.

// Leaves the stored pair alone and answers null, so the caller learns nothing was stored.
struct KeepExisting {
    template <typename Entry>
    Entry* operator()(Entry*, const Entry&) const {
        return nullptr;
    }
};

// Leaves the stored pair alone and answers it: the first pair stored under a key stays.
struct FindExisting {
    template <typename Entry>
    Entry* operator()(Entry* stored, const Entry&) const {
        return stored;
    }
};

// Assigns the new key and then the new value over the stored pair and answers it.
struct OverwriteExisting {
    template <typename Entry>
    Entry* operator()(Entry* stored, const Entry& incoming) const {
        *stored = incoming;
        return stored;
    }
};

}  // namespace Vorn
