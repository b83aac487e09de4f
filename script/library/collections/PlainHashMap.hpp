#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "support/HashMap.hpp"
#include "support/Memory.hpp"

namespace Mivra {

// The table of a script HashMap whose keys and values are both plain bytes. Nothing can tell
// in what order such a map holds its entries: a HashMap has no enumeration, and nothing ends
// when one of these entries goes. So the table places its entries for speed, where the support
// HashMap places them by the rules that its other users see:
// - the home slot of a key is its hash modulo the capacity less one, an odd number, and the hash
//   keeps the order of keys in a row (Traits::Hash): keys in a row, as ids and counters are, lie
//   in slots in a row, and a map filled or read in their order walks its memory in order, while
//   keys a power of two apart still get homes of their own. The remainder is taken by two
//   multiplications with a factor made when the table is, not by a division, whose latency every
//   lookup, insertion and removal would wait for before it reads the table;
// - a key whose home is taken goes to the next free slot of a cursor that walks down from the top
//   of the table, as in Lua's tables, rather than to the first free slot after its chain, which
//   would walk through every run of keys in a row that lies there; it is linked right after its
//   home, and a member of another chain found in the home moves to that free slot;
// - a chain word holds the index of the next member, so a slot is its key, its value and 4 bytes.
// The map grows as the support HashMap does: before an insertion that would make the count
// exceed 0.8 times the capacity, to twice the capacity, or to 16 slots from none; and it never
// shrinks. The limit is compared in whole numbers, without a division. Its table is counted on
// the heap "Global".
template <typename Key, typename Value, typename Traits>
class PlainHashMap {
public:
    using PairType = Vorn::Pair<Key, Value>;
    static_assert(std::is_trivially_copyable_v<Key> && std::is_trivially_copyable_v<Value>);

    static constexpr uint32_t InitialCapacity = 16;
    // The count may reach 4/5 of the capacity.
    static constexpr uint32_t LoadNumerator = 4, LoadDenominator = 5;

    PlainHashMap() = default;
    PlainHashMap(const PlainHashMap&) = delete;
    PlainHashMap& operator=(const PlainHashMap&) = delete;
    ~PlainHashMap() { Deallocate(); }

    uint32_t Count() const { return count; }
    uint32_t Capacity() const { return capacity; }

    // The stored pair whose key equals key, or null.
    PairType* FindPair(const Key& key) {
        if (capacity == 0) return nullptr;
        uint32_t index = HomeOf(key);
        if (table[index].next == EmptyLink) return nullptr;
        for (;;) {
            Slot& slot = table[index];
            if (Traits::Equal(slot.Pair().key, key)) return &slot.Pair();
            if (slot.next == ChainEnd) return nullptr;
            index = slot.next - FirstIndexLink;
        }
    }

    // Stores the pair and answers its place; when the key is stored already, the policy decides
    // and its answer is returned. The table grows before anything else.
    template <typename Policy>
    PairType* InsertWithPolicy(const PairType& pair, Policy policy) {
        if (uint64_t{count + 1} * LoadDenominator > uint64_t{capacity} * LoadNumerator)
            Rehash(capacity == 0 ? InitialCapacity : capacity * 2);
        const uint32_t home = HomeOf(pair.key);
        Slot& head = table[home];
        if (head.next == EmptyLink) return Place(head, pair, ChainEnd);
        const uint32_t occupantHome = HomeOf(head.Pair().key);
        if (occupantHome == home) {
            for (Slot* member = &head;; member = &table[member->next - FirstIndexLink]) {
                if (Traits::Equal(member->Pair().key, pair.key)) return policy(&member->Pair(), pair);
                if (member->next == ChainEnd) break;
            }
            const uint32_t free = TakeFreeSlot();
            PairType* stored = Place(table[free], pair, head.next);
            head.next = free + FirstIndexLink;
            return stored;
        }
        const uint32_t free = TakeFreeSlot();
        std::memcpy(static_cast<void*>(&table[free]), &head, sizeof(Slot));
        PredecessorOf(occupantHome, home).next = free + FirstIndexLink;
        return Place(head, pair, ChainEnd);
    }

    // Removes the entry of pair, a pair stored in this map. When it heads a chain, its successor
    // moves into the home slot, and pointers held to that successor become stale.
    void Erase(PairType* pair) {
        const uint32_t index = IndexOf(pair);
        const uint32_t home = HomeOf(pair->key);
        Unlink(table[index], index != home ? &PredecessorOf(home, index) : nullptr);
    }

    // Removes the entry of the key as Erase does, found in the same walk down its chain; whether
    // there was one.
    bool EraseKey(const Key& key) {
        if (capacity == 0) return false;
        Slot* slot = &table[HomeOf(key)];
        if (slot->next == EmptyLink) return false;
        Slot* predecessor = nullptr;
        while (!Traits::Equal(slot->Pair().key, key)) {
            if (slot->next == ChainEnd) return false;
            predecessor = slot;
            slot = &table[slot->next - FirstIndexLink];
        }
        Unlink(*slot, predecessor);
        return true;
    }

    // Rebuilds the table with n slots, a power of two, moving the entries over. Does nothing when
    // n is below the count.
    void Rehash(uint32_t n) {
        if (n < count) return;
        Slot* oldTable = table;
        const uint32_t oldCapacity = capacity;
        table = static_cast<Slot*>(Vorn::Memory::GetGlobalHeap()->AllocateZeroed(size_t{n} * sizeof(Slot)));
        capacity = n;
        homeFactor = UINT64_MAX / (n - 1) + 1;
        count = 0;
        freeCursor = n;
        if (oldTable == nullptr) return;
        for (uint32_t i = 0; i < oldCapacity; ++i)
            if (oldTable[i].next != EmptyLink) InsertWithPolicy(oldTable[i].Pair(), Vorn::KeepExisting());
        Vorn::Memory::GetGlobalHeap()->Deallocate(oldTable, size_t{oldCapacity} * sizeof(Slot));
    }

    // Gives the table back to the heap; the map stays usable.
    void Deallocate() {
        if (table == nullptr) return;
        Vorn::Memory::GetGlobalHeap()->Deallocate(table, size_t{capacity} * sizeof(Slot));
        table = nullptr;
        capacity = 0;
        homeFactor = 0;
        count = 0;
        freeCursor = 0;
    }

    // Exchanges the contents of the two maps.
    void Swap(PlainHashMap& other) {
        std::swap(table, other.table);
        std::swap(capacity, other.capacity);
        std::swap(homeFactor, other.homeFactor);
        std::swap(count, other.count);
        std::swap(freeCursor, other.freeCursor);
    }

private:
    // Chain words: an empty slot, the last member of a chain, or the index of the next member
    // plus FirstIndexLink. All-zero bytes are an empty slot.
    static constexpr uint32_t EmptyLink = 0;
    static constexpr uint32_t ChainEnd = 1;
    static constexpr uint32_t FirstIndexLink = 2;

    struct Slot {
        alignas(PairType) unsigned char pair[sizeof(PairType)];
        uint32_t next;

        PairType& Pair() { return *std::launder(reinterpret_cast<PairType*>(pair)); }
    };

    // The hash modulo capacity - 1, exact for every 32-bit hash and divisor: the fraction of the
    // hash by the divisor, kept in 64 bits, times the divisor.
    uint32_t HomeOf(const Key& key) const {
        const uint64_t fraction = homeFactor * Traits::Hash(key);
        return static_cast<uint32_t>((static_cast<unsigned __int128>(fraction) * (capacity - 1)) >> 64);
    }
    uint32_t IndexOf(const PairType* pair) const {
        return static_cast<uint32_t>((reinterpret_cast<const unsigned char*>(pair) -
                                      reinterpret_cast<const unsigned char*>(table)) / sizeof(Slot));
    }

    PairType* Place(Slot& slot, const PairType& pair, uint32_t next) {
        PairType* stored = new (slot.pair) PairType(pair);
        slot.next = next;
        ++count;
        return stored;
    }

    // Takes the slot out of its chain: a member after the head through its predecessor, a head
    // by moving its successor into it.
    void Unlink(Slot& slot, Slot* predecessor) {
        if (predecessor != nullptr) {
            predecessor->next = slot.next;
            slot.next = EmptyLink;
        } else if (slot.next == ChainEnd) {
            slot.next = EmptyLink;
        } else {
            Slot& successor = table[slot.next - FirstIndexLink];
            std::memcpy(static_cast<void*>(&slot), &successor, sizeof(Slot));
            successor.next = EmptyLink;
        }
        --count;
    }

    // The member of the chain from the home slot that links to the slot of the index.
    Slot& PredecessorOf(uint32_t home, uint32_t index) {
        Slot* member = &table[home];
        while (member->next - FirstIndexLink != index) member = &table[member->next - FirstIndexLink];
        return *member;
    }

    // A free slot, from the cursor down, starting again at the top when the cursor reaches the
    // bottom: each slot is looked at once in a walk over the table, and slots freed above the
    // cursor are found by the next walk. The load limit keeps a free slot.
    uint32_t TakeFreeSlot() {
        for (;;) {
            if (freeCursor == 0) freeCursor = capacity;
            --freeCursor;
            if (table[freeCursor].next == EmptyLink) return freeCursor;
        }
    }

    // Null until the first insertion, and again after Deallocate.
    Slot* table = nullptr;
    // 2^64 / (capacity - 1), rounded up, for HomeOf; 0 without a table.
    uint64_t homeFactor = 0;
    // 0, or 16 doubled any number of times.
    uint32_t capacity = 0;
    uint32_t count = 0;
    // Free slots are looked for below it.
    uint32_t freeCursor = 0;
};

}  // namespace Mivra
