/*
 * Gives equal token texts one index in the store. A key's hash picks a slot, and probing from
 * there meets either the stored text or a free slot, which Find fills after handing the store a
 * copy. Slots keep the index rather than the bytes, so long texts are compared through the store.
 * An added word carries its kind, while a text added by Find stays Invalid.
 */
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

bool SameHead(__m128i head, __m128i other) { return _mm_movemask_epi8(_mm_cmpeq_epi8(head, other)) == 0xFFFF; }

}  // namespace

TokenTextKey TokenTextKey::Of(const char* first, uint32_t length) {
    alignas(16) char head[HeadSize] = {};
    if (length <= HeadSize) {
        std::memcpy(head, first, length);
        return OfShortText(_mm_load_si128(reinterpret_cast<const __m128i*>(head)), length);
    }
    std::memcpy(head, first, HeadSize);
    TokenTextKey key;
    key.Head = _mm_load_si128(reinterpret_cast<const __m128i*>(head));
    key.Length = length;
    // Long texts that share their head, as strings often do, mostly differ in their middle or end.
    const uint64_t rest = Load8(first + length / 2 - 4) * 0xC2B2AE3D27D4EB4Fu ^ Load8(first + length - 8);
    key.Hash = HashOf(key.Head, rest, length);
    return key;
}

TokenTextTable::TokenTextTable(TokenStore& store) : store(store) { slots.Resize(FirstCapacity); }

void TokenTextTable::AddWord(TokenId word) {
    // The word's own String, so that its tokens share it with the spelling tables.
    const uint32_t index = TokenStore::SpellingIndex(word);
    const String& spelling = store.TextAt(index);
    // Add does not look for duplicates, so each word must be added once, before a look-up stores
    // its spelling as a name.
    Add(TokenTextKey::Of(spelling.Data(), spelling.Size())).Value = Text{index, word};
}

bool TokenTextTable::Holds(const Entry& slot, const TokenTextKey& key, const char* first) const {
    if (slot.Hash != key.Hash || slot.Length != key.Length || !SameHead(slot.Head, key.Head)) return false;
    if (key.Length <= TokenTextKey::HeadSize) return true;
    const char* stored = store.TextAt(slot.Value.Index).Data();
    return std::memcmp(first + TokenTextKey::HeadSize, stored + TokenTextKey::HeadSize,
                       key.Length - TokenTextKey::HeadSize) == 0;
}

TokenTextTable::Text TokenTextTable::Find(const TokenTextKey& key, const char* first) {
    // An empty text must not reach the slots, where length 0 means free.
    if (key.Length == 0) return Text{TokenStore::EmptyIndex, TokenId::Invalid};
    const uint32_t mask = slots.Size() - 1;
    for (uint32_t index = key.Hash & mask;; index = (index + 1) & mask) {
        const Entry& slot = *slots[index];
        if (Holds(slot, key, first)) return slot.Value;
        if (slot.Length == 0) break;
    }
    Entry& added = Add(key);
    added.Value.Index = store.AddText(String(first, key.Length));
    return added.Value;
}

TokenTextTable::Entry& TokenTextTable::Add(const TokenTextKey& key) {
    // With 1024 slots, the 513th text doubles the table. Growing comes before the slot is chosen,
    // since it moves every entry, and the free half guarantees that probing ends.
    if (2 * (count + 1) > slots.Size()) Grow();
    Entry& slot = FreeSlot(key.Hash);
    slot.Head = key.Head;
    slot.Hash = key.Hash;
    slot.Length = key.Length;
    ++count;
    return slot;
}

TokenTextTable::Entry& TokenTextTable::FreeSlot(uint32_t hash) {
    uint32_t mask = slots.Size() - 1;
    for (uint32_t index = hash & mask;; index = (index + 1) & mask)
        if (slots[index]->Length == 0) return *slots[index];
}

void TokenTextTable::Grow() {
    // Entries are set aside first because the wider mask changes their slots; their stored hashes
    // place them again without rereading texts.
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
