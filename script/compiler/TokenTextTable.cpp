#include "script/compiler/TokenTextTable.hpp"

#include <cstring>
#include <utility>

namespace Mivra {

using Vorn::String;

namespace {

constexpr uint32_t FirstCapacity = 1024;

}  // namespace

const String& TokenTextTable::Get(const char* first, uint32_t length) {
    // A free slot reads as the empty String, so the empty text is not stored.
    static const String empty;
    if (length == 0) return empty;
    if (2 * (count + 1) > slots.Size()) Grow();
    String& slot = Find(first, length, Hash(first, length));
    if (slot.Size() == 0) {
        slot = String(first, length);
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

String& TokenTextTable::Find(const char* first, uint32_t length, uint32_t hash) {
    uint32_t mask = slots.Size() - 1;
    for (uint32_t index = hash & mask;; index = (index + 1) & mask) {
        String& slot = *slots[index];
        if (slot.Size() == 0) return slot;
        if (slot.Size() == length && std::memcmp(slot.Data(), first, length) == 0) return slot;
    }
}

void TokenTextTable::Grow() {
    Vorn::Array<String> texts;
    texts.SetCapacity(count);
    for (String& text : slots)
        if (text.Size() != 0) texts.PushBack(std::move(text));
    uint32_t capacity = slots.Size() == 0 ? FirstCapacity : 2 * slots.Size();
    slots.Clear();
    slots.Resize(capacity);
    for (String& text : texts) Find(text.Data(), text.Size(), Hash(text.Data(), text.Size())) = std::move(text);
}

}  // namespace Mivra
