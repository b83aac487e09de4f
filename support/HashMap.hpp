#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "support/KeyTraits.hpp"
#include "support/Memory.hpp"

namespace Vorn {

// A key and its value as a map stores them.
template <typename Key, typename Value>
struct Pair {
    Key key;
    [[no_unique_address]] Value value;

    Pair(const Key& key, const Value& value = Value()) : key(key), value(value) {}
    Pair(const Key& key, Value&& value) : key(key), value(std::move(value)) {}
    // A stored copy's value starts empty and is then assigned from the source's, so a nested
    // container gets storage of its own on the Global heap, whatever heap the source used.
    Pair(const Pair& other) : key(other.key), value() { value = other.value; }
    // A moved pair takes the source's key and value as they are: a nested container keeps its
    // storage and the heap that storage is counted on.
    Pair(Pair&& other) noexcept : key(std::move(other.key)), value(std::move(other.value)) {}
    Pair& operator=(const Pair& other) = default;
};

// An open hash table whose collision chains run through the table itself: storing an entry
// allocates nothing unless the table grows. Every key is a member of the chain that begins in
// its home slot (hash mod capacity); an entry that sits in another chain's home slot is moved
// to the end of its own chain when that home slot is needed. Iteration visits the occupied
// slots in slot order, which is the order scripts see; it is not the order of insertion.
template <typename Key, typename Value, typename Traits = KeyTraits<Key>>
class HashMap {
public:
    using PairType = Pair<Key, Value>;

    static constexpr uint32_t InitialCapacity = 16;
    static constexpr float MaximumLoadFactor = 0.8f;

private:
    // Link words: an empty slot, the last member of a chain, or else the index of the next
    // member of the same chain plus FirstIndexLink. An index keeps the word at 32 bits, where an
    // address would take 64.
    static constexpr uint32_t EmptyLink = 0;
    static constexpr uint32_t ChainEnd = 1;
    static constexpr uint32_t FirstIndexLink = 2;

    struct Slot {
        union {
            PairType pair;
        };
        uint32_t next;

        Slot() : next(EmptyLink) {}
        ~Slot() {}
    };

    template <typename Entry>
    class SlotIterator {
    public:
        SlotIterator(Slot* table, uint32_t index, uint32_t capacity) : table(table), index(index), capacity(capacity) {
            SkipEmptySlots();
        }

        Entry& operator*() const { return table[index].pair; }
        Entry* operator->() const { return &table[index].pair; }
        SlotIterator& operator++() {
            ++index;
            SkipEmptySlots();
            return *this;
        }
        bool operator==(const SlotIterator& other) const { return index == other.index; }
        // The index of the current slot in the table.
        uint32_t Index() const { return index; }

    private:
        void SkipEmptySlots() {
            while (index < capacity && table[index].next == EmptyLink) ++index;
        }

        Slot* table;
        uint32_t index;
        uint32_t capacity;
    };

public:
    // Bytes of one slot: the table of a map takes capacity x SlotSize bytes of its heap.
    static constexpr size_t SlotSize = sizeof(Slot);

    using Iterator = SlotIterator<PairType>;
    using ConstIterator = SlotIterator<const PairType>;

    HashMap() : heap(Memory::GetGlobalHeap()) {}
    // A map whose table is kept on the heap; null stands for the heap "Global".
    explicit HashMap(Memory::Heap* heap) : heap(heap != nullptr ? heap : Memory::GetGlobalHeap()) {}
    // The copy starts empty on the Global heap and is assigned from the other map.
    HashMap(const HashMap& other) : HashMap() { *this = other; }
    ~HashMap() { Deallocate(); }

    // Empties this map, keeping its table, then inserts a copy of every entry of the other map
    // in the other's slot order; the copy's slot order may therefore differ from the other's.
    HashMap& operator=(const HashMap& other) {
        if (this == &other) return *this;
        DestroyEntries();
        for (const PairType& pair : other) InsertWithPolicy(pair, OverwriteExisting());
        return *this;
    }

    uint32_t Count() const { return count; }
    uint32_t Capacity() const { return capacity; }

    // The stored pair whose key equals key, or null.
    PairType* FindPair(const Key& key) { return Lookup(key); }
    const PairType* FindPair(const Key& key) const { return Lookup(key); }

    // Stores a copy of pair and answers its place. When the key is stored already, the policy
    // decides and its answer is returned. The table grows before anything else, even when the
    // key turns out to be present.
    template <typename Policy>
    PairType* InsertWithPolicy(const PairType& pair, Policy policy) {
        return Store(pair, policy);
    }

    // The value stored under key; an absent key is first inserted with a default value.
    Value& operator[](const Key& key) {
        if (PairType* found = FindPair(key)) return found->value;
        return InsertWithPolicy(PairType(key), OverwriteExisting())->value;
    }

    // The value stored under key; an absent key is first stored with value, moved in as it is,
    // so that a nested container keeps the heap it was made on.
    Value& FindOrInsert(const Key& key, Value&& value) {
        if (PairType* found = FindPair(key)) return found->value;
        return Store(PairType(key, std::move(value)), OverwriteExisting())->value;
    }

    Value FindValue(const Key& key, const Value& defaultValue) const {
        const PairType* found = FindPair(key);
        return found != nullptr ? found->value : defaultValue;
    }

    // Inserts, or overwrites the value of a key stored already.
    PairType* Insert(const Key& key, const Value& value) {
        return InsertWithPolicy(PairType(key, value), OverwriteExisting());
    }

    // Inserts only a new key; true when the key was new.
    bool InsertNoOverwrite(const Key& key, const Value& value) {
        return InsertWithPolicy(PairType(key, value), KeepExisting()) != nullptr;
    }

    // Removes the entry of pair, a pair stored in this map. When it heads a chain, its successor
    // moves into the home slot, and pointers held to that successor become stale.
    void Erase(PairType* pair) {
        Slot* slot = SlotOf(pair);
        Slot* home = HomeSlot(slot->pair.key);
        if (slot != home) {
            PredecessorInChain(home, slot)->next = slot->next;
            ClearSlot(slot);
        } else if (home->next == ChainEnd) {
            ClearSlot(home);
        } else {
            MoveSuccessorIntoHome(home);
        }
        --count;
    }

    // Rebuilds the table with n slots, a power of two, by moving the entries over in the old
    // slot order. Does nothing when n is below the count.
    void Rehash(uint32_t n) {
        if (n < count) return;
        assert((n & (n - 1)) == 0 && "a capacity is a power of two");
        Slot* oldTable = table;
        uint32_t oldCapacity = capacity;

        table = static_cast<Slot*>(heap->Allocate(n * sizeof(Slot)));
        for (uint32_t i = 0; i < n; ++i) new (&table[i]) Slot();
        capacity = n;
        count = 0;

        if (oldTable == nullptr) return;
        for (uint32_t i = 0; i < oldCapacity; ++i)
            if (oldTable[i].next != EmptyLink) Store(std::move(oldTable[i].pair), KeepExisting());
        DestroyEntries(oldTable, oldCapacity);
        heap->Deallocate(oldTable, oldCapacity * sizeof(Slot));
    }

    // Destroys every entry; the table and its capacity stay.
    void DestroyEntries() {
        DestroyEntries(table, capacity);
        count = 0;
    }

    // For maps that own the records their values point to: deletes every record in slot order,
    // then destroys every entry; the table and its capacity stay.
    void DeleteValuesAndClear()
        requires std::is_pointer_v<Value>
    {
        for (PairType& pair : *this) delete pair.value;
        DestroyEntries();
    }

    // Destroys every entry and gives the table back to the heap; the map stays usable.
    void Deallocate() {
        if (table == nullptr) return;
        DestroyEntries(table, capacity);
        heap->Deallocate(table, capacity * sizeof(Slot));
        table = nullptr;
        capacity = 0;
        count = 0;
    }

    // Exchanges the contents of the two maps, each table staying counted on its own heap.
    void Swap(HashMap& other) {
        std::swap(heap, other.heap);
        std::swap(table, other.table);
        std::swap(capacity, other.capacity);
        std::swap(count, other.count);
        std::swap(maximumLoadFactor, other.maximumLoadFactor);
    }

    Iterator begin() { return Iterator(table, 0, capacity); }
    Iterator end() { return Iterator(table, capacity, capacity); }
    ConstIterator begin() const { return ConstIterator(table, 0, capacity); }
    ConstIterator end() const { return ConstIterator(table, capacity, capacity); }

private:
    // Stores pair, copied or moved in as it is passed, as InsertWithPolicy describes.
    template <typename Source, typename Policy>
    PairType* Store(Source&& pair, Policy policy) {
        if (capacity == 0 || static_cast<float>(count + 1) / static_cast<float>(capacity) > maximumLoadFactor)
            Rehash(capacity == 0 ? InitialCapacity : capacity * 2);

        Slot* home = HomeSlot(pair.key);
        if (home->next == EmptyLink) return StoreInEmptySlot(home, std::forward<Source>(pair));
        if (traits.Equal(home->pair.key, pair.key)) return policy(&home->pair, pair);

        Slot* occupantHome = HomeSlot(home->pair.key);
        if (occupantHome == home) {
            for (Slot* member = home; member->next != ChainEnd;) {
                member = NextInChain(member);
                if (traits.Equal(member->pair.key, pair.key)) return policy(&member->pair, pair);
            }
            ++count;
            return LinkToFreeSlot(home, std::forward<Source>(pair));
        }

        // The home slot holds a member of another chain: move it to the end of its own chain.
        Slot* predecessor = PredecessorInChain(occupantHome, home);
        predecessor->next = home->next;
        LinkToFreeSlot(predecessor, std::move(home->pair));
        ClearSlot(home);
        return StoreInEmptySlot(home, std::forward<Source>(pair));
    }

    // The capacity is a power of two, so the hash modulo the capacity is its low bits.
    Slot* HomeSlot(const Key& key) const { return &table[traits.Hash(key) & (capacity - 1)]; }

    PairType* Lookup(const Key& key) const {
        if (capacity == 0) return nullptr;
        Slot* slot = HomeSlot(key);
        if (slot->next == EmptyLink) return nullptr;
        for (;;) {
            if (traits.Equal(slot->pair.key, key)) return &slot->pair;
            if (slot->next == ChainEnd) return nullptr;
            slot = NextInChain(slot);
        }
    }
    Slot* NextInChain(const Slot* slot) const { return &table[slot->next - FirstIndexLink]; }
    uint32_t LinkTo(const Slot* slot) const { return static_cast<uint32_t>(slot - table) + FirstIndexLink; }

    Slot* SlotOf(PairType* pair) const {
        auto offset = reinterpret_cast<const char*>(pair) - reinterpret_cast<const char*>(table);
        return &table[static_cast<size_t>(offset) / sizeof(Slot)];
    }

    // The member of the chain starting at first whose next member is slot.
    Slot* PredecessorInChain(Slot* first, const Slot* slot) const {
        Slot* predecessor = first;
        while (NextInChain(predecessor) != slot) predecessor = NextInChain(predecessor);
        return predecessor;
    }

    template <typename Source>
    PairType* StoreInEmptySlot(Slot* slot, Source&& pair) {
        new (&slot->pair) PairType(std::forward<Source>(pair));
        slot->next = ChainEnd;
        ++count;
        return &slot->pair;
    }

    // Stores pair in an empty slot appended to the chain that holds member: the first empty slot
    // after the chain's last member, or failing that the nearest one below it. The load limit
    // guarantees that one exists.
    template <typename Source>
    PairType* LinkToFreeSlot(Slot* member, Source&& pair) {
        Slot* last = member;
        while (last->next != ChainEnd) last = NextInChain(last);

        Slot* free = nullptr;
        for (Slot* probe = last + 1; probe < table + capacity && free == nullptr; ++probe)
            if (probe->next == EmptyLink) free = probe;
        for (Slot* probe = last; probe > table && free == nullptr;)
            if ((--probe)->next == EmptyLink) free = probe;

        new (&free->pair) PairType(std::forward<Source>(pair));
        free->next = ChainEnd;
        last->next = LinkTo(free);
        return &free->pair;
    }

    // Replaces the head of a chain by its successor, so the chain keeps beginning at its home.
    void MoveSuccessorIntoHome(Slot* home) {
        Slot* successor = NextInChain(home);
        home->pair.~PairType();
        new (&home->pair) PairType(std::move(successor->pair));
        home->next = successor->next;
        ClearSlot(successor);
    }

    static void ClearSlot(Slot* slot) {
        slot->pair.~PairType();
        slot->next = EmptyLink;
    }

    // Destroys the entries of n slots and marks every one of them empty.
    static void DestroyEntries(Slot* slots, uint32_t n) {
        for (uint32_t i = 0; i < n; ++i) {
            if (slots[i].next != EmptyLink) slots[i].pair.~PairType();
            slots[i].next = EmptyLink;
        }
    }

    Memory::Heap* heap;
    // Null until the first insertion, and again after Deallocate.
    Slot* table = nullptr;
    // 0, or 16 doubled any number of times.
    uint32_t capacity = 0;
    // The number of occupied slots; it sits where an Array keeps its count.
    uint32_t count = 0;
    float maximumLoadFactor = MaximumLoadFactor;
    [[no_unique_address]] Traits traits;
};

}  // namespace Vorn
