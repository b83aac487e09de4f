#include "script/compiler/TokenTextTable.hpp"

#include <cstring>
#include <utility>

namespace Mivra {

using Vorn::String;

namespace {

constexpr uint32_t FirstCapacity = 1024;

}  // namespace

const String& TokenTextTable::Get(const char* first, uint32_t length) {
    static const String empty;
    if (length == 0) return empty;
    if (2 * (count + 1) > slots.Size()) Grow();
    uint32_t hash = Hash(first, length);
    Entry& slot = Find(first, length, hash);
    if (slot.Length == 0) {
        slot = Entry{String(first, length), hash, length};
        ++count;
    }
    return slot.Text;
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
        if (slot.Hash == hash && slot.Length == length && std::memcmp(slot.Text.Data(), first, length) == 0)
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
    for (Entry& entry : entries) Find(entry.Text.Data(), entry.Length, entry.Hash) = std::move(entry);
}

}  // namespace Mivra
