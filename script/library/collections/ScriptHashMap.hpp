#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "script/library/collections/PlainHashMap.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/Type.hpp"
#include "script/vm/Any.hpp"
#include "support/Hash.hpp"
#include "support/HashMap.hpp"

namespace Mivra {

// The object of a HashMap[K, V] holds its keys and values each in the smallest of these storages
// that fits its type, so that a map of numbers takes a few bytes per entry rather than two Anys:
//   PlainMapStorage<N>  a value type of at most N bytes, as its bytes followed by zero bytes,
//                       copied and compared as bytes, as the type does, and hashed as N bytes;
//   KeyMapStorage       any other key type: an Any of K and the hash the key had when stored;
//   ValueMapStorage     any other value type: an Any of V.
// Each storage gives
//   Stored                     what a slot of the table holds;
//   IsPlain                    whether it is bytes that nothing has to end;
//   From(value, T)             the stored form of the T value at the address;
//   ValueOf(stored)            the address of the T value it holds.
// The map's keys hash through the 32-bit integer mix once more: the table takes a key's home slot
// from the low bits of its hash, and the hash of an object is its address, whose low bits are alike
// for every object.

template <uint32_t N>
struct MapBytes {
    unsigned char Bytes[N];
};

template <uint32_t N>
struct MapBytesTraits {
    static uint32_t Hash(const MapBytes<N>& key) { return Vorn::HashInteger32(ByteHash(key.Bytes, N)); }
    static bool Equal(const MapBytes<N>& a, const MapBytes<N>& b) { return std::memcmp(a.Bytes, b.Bytes, N) == 0; }
};

template <uint32_t N>
struct PlainMapStorage {
    using Stored = MapBytes<N>;
    using Traits = MapBytesTraits<N>;
    static constexpr bool IsPlain = true;

    // The size of a value of T, a value type of at most N bytes.
    static uint32_t SizeOf(Type* type) { return static_cast<uint32_t>(static_cast<const BoundType*>(type)->Size); }

    static Stored From(const void* value, Type* type) { return From(value, SizeOf(type)); }
    // The same for a value of the size.
    static Stored From(const void* value, uint32_t size) {
        Stored stored{};
        Copy(stored.Bytes, value, size);
        return stored;
    }
    // The key argument as the map looks it up and stores it.
    class Probe {
    public:
        Probe(const void* value, Type* type) : key(From(value, type)) {}
        Probe(const void* value, uint32_t size) : key(From(value, size)) {}
        const Stored& Get() const { return key; }

    private:
        Stored key;
    };
    static const void* ValueOf(const Stored& stored) { return stored.Bytes; }
    // Copies the T value into a frame slot of T, of the size.
    static void Write(void* place, const Stored& stored, uint32_t size) { Copy(place, stored.Bytes, size); }

private:
    // Copies the bytes of a value of the size; a copy of all N bytes, the most common, takes no call.
    static void Copy(void* destination, const void* source, uint32_t size) {
        if (size == N)
            std::memcpy(destination, source, N);
        else
            std::memcpy(destination, source, size);
    }
};

// A key as a map stores it when it is not plain bytes: the value, as an Any of the map's key
// type, and the hash it had when it was stored. A key that refers to an object hashes by the
// object's address, which its handle no longer gives once the object is gone; the stored hash
// keeps such a key in the chain it was stored in, so the table stays whole, and a key whose hash
// has changed since matches no key any more.
struct StoredKey {
    explicit StoredKey(Any value) : Value(std::move(value)), Hash(HashOf(Value)) {}
    // The value at the address as it is, counted nowhere: the bytes of a value that an Any holds
    // in its storage, else the address as the Any's block. Such a key must never be ended.
    enum BorrowTag { Borrow };
    StoredKey(const void* value, Type* type, BorrowTag) {
        Value.StoredType = type;
        if (Any::IsInline(type))
            std::memcpy(Value.Storage, value, type->GetCopyableSize());
        else
            std::memcpy(Value.Storage, &value, sizeof(value));
        Hash = HashOf(Value);
    }

    static uint32_t HashOf(const Any& value) { return Vorn::HashInteger32(Vorn::KeyTraits<Any>::Hash(value)); }

    Any Value;
    uint32_t Hash = 0;
};

struct StoredKeyTraits {
    static uint32_t Hash(const StoredKey& key) { return key.Hash; }
    // stored is a key of the map and probe the one looked up or inserted, whose hash is current.
    static bool Equal(const StoredKey& stored, const StoredKey& probe) {
        return stored.Hash == probe.Hash && stored.Value == probe.Value &&
               StoredKey::HashOf(stored.Value) == stored.Hash;
    }
};

struct KeyMapStorage {
    using Stored = StoredKey;
    using Traits = StoredKeyTraits;
    static constexpr bool IsPlain = false;

    static Stored From(const void* value, Type* type) { return StoredKey(Any(value, type)); }
    static const void* ValueOf(const Stored& stored) { return stored.Value.GetData(); }

    // The key argument as the map looks it up and stores it: borrowed from the argument, which
    // outlives it, and copied through the key type only when the map stores it.
    class Probe {
    public:
        Probe(const void* value, Type* type) : key(value, type, StoredKey::Borrow) {}
        Probe(const Probe&) = delete;
        Probe& operator=(const Probe&) = delete;
        ~Probe() {}
        const Stored& Get() const { return key; }

    private:
        union {
            StoredKey key;
        };
    };
};

struct ValueMapStorage {
    using Stored = Any;
    static constexpr bool IsPlain = false;

    static Stored From(const void* value, Type* type) { return Any(value, type); }
    static const void* ValueOf(const Stored& stored) { return stored.GetData(); }
};

// The hash of plain keys in a map whose values are plain too (PlainHashMap): the first word of
// the key plus the integer mix of its high half and of the key's other bytes. Keys that differ
// only in the low half of their first word, as ids, counters and columns in a row do, have
// hashes in the same row; keys that differ anywhere else are scattered.
template <uint32_t N>
struct RowKeyTraits {
    static uint32_t Hash(const MapBytes<N>& key) {
        uint32_t first;
        std::memcpy(&first, key.Bytes, sizeof(first));
        uint32_t rest = first >> 16;
        if constexpr (N > sizeof(first)) rest ^= ByteHash(key.Bytes + sizeof(first), N - sizeof(first));
        return first + Vorn::HashInteger32(rest);
    }
    static bool Equal(const MapBytes<N>& a, const MapBytes<N>& b) { return MapBytesTraits<N>::Equal(a, b); }
};

// The object of a HashMap[K, V] whose keys and values both lie in plain bytes: its table, and the
// sizes of K and V, by which its members copy keys and values on every call. They are kept here,
// in the object that a call reads anyway, rather than read through the called function's owner
// and its template arguments, a chain of loads that each waits for the last.
template <uint32_t KeyN, uint32_t ValueN>
class PlainScriptHashMap : public PlainHashMap<MapBytes<KeyN>, MapBytes<ValueN>, RowKeyTraits<KeyN>> {
public:
    // A map of keys and values that fill their storage, as one that only holds a table for a
    // while (Swap) is.
    PlainScriptHashMap() = default;
    PlainScriptHashMap(uint32_t keySize, uint32_t valueSize)
        : keySize(static_cast<uint8_t>(keySize)), valueSize(static_cast<uint8_t>(valueSize)) {}

    uint32_t KeySize() const { return keySize; }
    uint32_t ValueSize() const { return valueSize; }

private:
    uint8_t keySize = KeyN;
    uint8_t valueSize = ValueN;
};

// The object of a HashMap[K, V] whose keys and values lie in the two storages: a PlainScriptHashMap
// when both are plain bytes, whose order nothing can tell; otherwise the support HashMap, whose
// order is that in which the entries' destructors run when the map is cleared or destroyed.
template <typename KeyStorage, typename ValueStorage>
using ScriptHashMap = std::conditional_t<
    KeyStorage::IsPlain && ValueStorage::IsPlain,
    PlainScriptHashMap<sizeof(typename KeyStorage::Stored), sizeof(typename ValueStorage::Stored)>,
    Vorn::HashMap<typename KeyStorage::Stored, typename ValueStorage::Stored, typename KeyStorage::Traits>>;

// Every map object has the same size, whatever its storages, and every map fits it.
inline constexpr size_t ScriptHashMapSize = sizeof(ScriptHashMap<KeyMapStorage, ValueMapStorage>);
static_assert(sizeof(ScriptHashMap<PlainMapStorage<4>, ValueMapStorage>) <= ScriptHashMapSize);
static_assert(sizeof(ScriptHashMap<PlainMapStorage<4>, PlainMapStorage<16>>) <= ScriptHashMapSize);
static_assert(sizeof(ScriptHashMap<PlainMapStorage<16>, PlainMapStorage<16>>) <= ScriptHashMapSize);

}  // namespace Mivra
