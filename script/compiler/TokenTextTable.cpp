#include "script/compiler/TokenTextTable.hpp"

#include <cstring>
#include <utility>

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

void TokenTextTable::AddWord(const String& spelling, TokenId word) {
    // The word's own String, so that its tokens share it with the spelling tables.
    Claim(spelling.Data(), spelling.Size()).Value = Text{spelling, word};
}

const TokenTextTable::Text& TokenTextTable::Get(const char* first, uint32_t length) {
    if (length == 0) {
        static const Text empty;
        return empty;
    }
    Entry& slot = Claim(first, length);
    if (slot.Value.Spelling.Size() == 0) slot.Value.Spelling = String(first, length);
    return slot.Value;
}

TokenTextTable::Entry& TokenTextTable::Claim(const char* first, uint32_t length) {
    if (2 * (count + 1) > slots.Size()) Grow();
    uint32_t hash = Hash(first, length);
    Entry& slot = Find(first, length, hash);
    if (slot.Length == 0) {
        slot.Hash = hash;
        slot.Length = length;
        ++count;
    }
    return slot;
}

// FNV-1a: token texts are short.
uint32_t TokenTextTable::Hash(const char* first, uint32_t length) {
    uint32_t hash = 2166136261u;
    for (uint32_t i = 0; i < length; ++i) hash = (hash ^ static_cast<unsigned char>(first[i])) * 16777619u;
    return hash;
}

TokenTextTable::Entry& TokenTextTable::Find(const char* first, uint32_t length, uint32_t hash) {
    uint32_t mask = slots.Size() - 1;
    for (uint32_t index = hash & mask;; index = (index + 1) & mask) {
        Entry& slot = *slots[index];
        if (slot.Length == 0) return slot;
        if (slot.Hash == hash && slot.Length == length && SameBytes(first, slot.Value.Spelling.Data(), length))
            return slot;
    }
}

void TokenTextTable::Grow() {
    Vorn::Array<Entry> entries;
    entries.SetCapacity(count);
    for (Entry& entry : slots)
        if (entry.Length != 0) entries.PushBack(std::move(entry));
    uint32_t capacity = slots.Size() == 0 ? FirstCapacity : 2 * slots.Size();
    slots.Clear();
    slots.Resize(capacity);
    for (Entry& entry : entries) Find(entry.Value.Spelling.Data(), entry.Length, entry.Hash) = std::move(entry);
}

}  // namespace Mivra
