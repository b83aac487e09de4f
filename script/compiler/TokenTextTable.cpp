#include "script/compiler/TokenTextTable.hpp"

#include <cstring>
#include <utility>

#include "script/compiler/TokenStore.hpp"

namespace Mivra {

using Vorn::String;

namespace {

constexpr uint32_t FirstCapacity = 1024;

uint64_t Load8(const char* bytes) {
    uint64_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

uint64_t Load4(const char* bytes) {
    uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Whether two texts of the same length hold the same bytes: token texts are short, so they are
// compared eight or four bytes at a time, the last piece overlapping the one before it.
bool SameBytes(const char* first, const char* other, uint32_t length) {
    if (length >= 8) {
        for (uint32_t i = 0; i + 8 < length; i += 8)
            if (Load8(first + i) != Load8(other + i)) return false;
        return Load8(first + length - 8) == Load8(other + length - 8);
    }
    if (length >= 4) return Load4(first) == Load4(other) && Load4(first + length - 4) == Load4(other + length - 4);
    for (uint32_t i = 0; i < length; ++i)
        if (first[i] != other[i]) return false;
    return true;
}

}  // namespace

TokenTextTable::TokenTextTable(TokenStore& store) : store(store) { slots.Resize(FirstCapacity); }

void TokenTextTable::AddWord(TokenId word) {
    // The word's own String, so that its tokens share it with the spelling tables.
    const uint32_t index = TokenStore::SpellingIndex(word);
    const String& spelling = store.TextAt(index);
    Entry& added = Add(spelling.Size(), Hash(spelling.Data(), spelling.Size()));
    added.Value = Text{index, word};
    added.Bytes = spelling.Data();
}

TokenTextTable::Text TokenTextTable::Get(const char* first, uint32_t length) {
    if (length == 0) return Text{TokenStore::EmptyIndex, TokenId::Invalid};
    const uint32_t hash = Hash(first, length);
    const uint32_t mask = slots.Size() - 1;
    for (uint32_t index = hash & mask;; index = (index + 1) & mask) {
        const Entry& slot = *slots[index];
        if (slot.Hash == hash && slot.Length == length && SameBytes(first, slot.Bytes, length)) return slot.Value;
        if (slot.Length == 0) break;
    }
    Entry& added = Add(length, hash);
    added.Value.Index = store.AddText(String(first, length));
    added.Bytes = store.TextAt(added.Value.Index).Data();
    return added.Value;
}

TokenTextTable::Entry& TokenTextTable::Add(uint32_t length, uint32_t hash) {
    if (2 * (count + 1) > slots.Size()) Grow();
    Entry& slot = FreeSlot(hash);
    slot.Hash = hash;
    slot.Length = length;
    ++count;
    return slot;
}

// From the length and the first, middle and last bytes, read eight or four at a time, so that
// a text costs the same few steps at any length: token texts that differ mostly differ there.
uint32_t TokenTextTable::Hash(const char* first, uint32_t length) {
    uint64_t head;
    uint64_t tail;
    if (length >= 8) {
        head = Load8(first) ^ Load8(first + (length - 8) / 2);
        tail = Load8(first + length - 8);
    } else if (length >= 4) {
        head = Load4(first);
        tail = Load4(first + length - 4);
    } else {
        const auto* bytes = reinterpret_cast<const unsigned char*>(first);
        head = bytes[0] | uint64_t{bytes[length / 2]} << 8 | uint64_t{bytes[length - 1]} << 16;
        tail = 0;
    }
    // A product carries a difference only to higher bits, so the high half is folded down
    // before the second one: texts that differ only in their last byte still spread.
    uint64_t mixed = head * 0x9E3779B97F4A7C15u ^ (tail + length);
    mixed = (mixed ^ mixed >> 31) * 0xC2B2AE3D27D4EB4Fu;
    return static_cast<uint32_t>(mixed >> 32);
}

TokenTextTable::Entry& TokenTextTable::FreeSlot(uint32_t hash) {
    uint32_t mask = slots.Size() - 1;
    for (uint32_t index = hash & mask;; index = (index + 1) & mask)
        if (slots[index]->Length == 0) return *slots[index];
}

void TokenTextTable::Grow() {
    Vorn::Array<Entry> entries;
    entries.SetCapacity(count);
    for (Entry& entry : slots)
        if (entry.Length != 0) entries.PushBack(std::move(entry));
    uint32_t capacity = 2 * slots.Size();
    slots.Clear();
    slots.Resize(capacity);
    for (Entry& entry : entries) FreeSlot(entry.Hash) = std::move(entry);
}

}  // namespace Mivra
