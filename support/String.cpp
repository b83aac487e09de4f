#include "support/String.hpp"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace Vorn {

namespace {

// Reads at most about 32 bytes whatever the length: longer texts are sampled with a wider step,
// from the last byte towards the first.
uint32_t HashText(const char* bytes, uint32_t length) {
    uint32_t hash = length;
    uint32_t step = length / 32 + 1;
    for (uint32_t i = length; i >= step; i -= step)
        hash ^= (hash << 5) + (hash >> 2) + static_cast<unsigned char>(bytes[i - 1]);
    return hash;
}

// A node with room for capacity bytes of text, to be filled and then sealed; null when the
// capacity passes the longest text or the memory cannot be had.
StringNode* TryAllocateNode(size_t capacity) {
    if (capacity > String::MaxSize) return nullptr;
    void* memory = std::malloc(sizeof(StringNode) + capacity + 1);
    if (memory == nullptr) return nullptr;
    return new (memory) StringNode{{1}, 0, 0};
}

// As TryAllocateNode; a text that cannot be made ends the process, as a failed new would.
StringNode* AllocateNode(size_t capacity) {
    StringNode* node = TryAllocateNode(capacity);
    if (node == nullptr) {
        std::fprintf(stderr, "Out of memory: a text of %zu bytes cannot be made\n", capacity);
        std::abort();
    }
    return node;
}

// Fixes the node's text to its first length bytes.
StringNode* SealNode(StringNode* node, uint32_t length) {
    node->length = length;
    node->Bytes()[length] = '\0';
    node->hash = HashText(node->Bytes(), length);
    return node;
}

StringNode* FillNode(StringNode* node, const char* bytes, uint32_t length) {
    if (length != 0) std::memcpy(node->Bytes(), bytes, length);
    return SealNode(node, length);
}

StringNode* CopyText(const char* bytes, uint32_t length) { return FillNode(AllocateNode(length), bytes, length); }

}  // namespace

String::String(const char* text) : node(text == nullptr ? nullptr : CopyText(text, static_cast<uint32_t>(std::strlen(text)))) {}

String::String(const char* bytes, uint32_t length) : node(CopyText(bytes, length)) {}

void String::FreeNode(StringNode* node) { std::free(node); }

bool String::EqualText(const String& other) const {
    if (Size() != other.Size() || Hash() != other.Hash()) return false;
    return std::strcmp(Data(), other.Data()) == 0;
}

StringRange String::All() const { return {Data(), Data() + Size()}; }

StringRange String::SubString(int32_t start, int32_t count) const {
    int64_t size = Size();
    int64_t begin = std::clamp<int64_t>(start, 0, size);
    int64_t end = std::clamp<int64_t>(begin + count, begin, size);
    return {Data() + begin, Data() + end};
}

String String::CopyOrDefault(const FoundString& found, const String& defaultValue) {
    return found.found == 1 ? found.value : defaultValue;
}

bool String::TryCreate(const char* bytes, uint32_t length, String& text) {
    StringNode* node = TryAllocateNode(length);
    if (node == nullptr) return false;
    text = String(*FillNode(node, bytes, length));
    return true;
}

String String::Format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    String text = FormatV(format, arguments);
    va_end(arguments);
    return text;
}

String String::FormatV(const char* format, va_list arguments) {
    va_list counting;
    va_copy(counting, arguments);
    int length = std::vsnprintf(nullptr, 0, format, counting);
    va_end(counting);
    if (length < 0) return String();

    // Formatted straight into the node; a %c of 0 ends the text early, like a NUL-terminated copy.
    StringNode* built = AllocateNode(static_cast<size_t>(length));
    std::vsnprintf(built->Bytes(), static_cast<size_t>(length) + 1, format, arguments);
    return String(*SealNode(built, static_cast<uint32_t>(std::strlen(built->Bytes()))));
}

String String::Concatenate(const StringRange* ranges, uint32_t count) {
    size_t capacity = 0;
    for (uint32_t i = 0; i < count; ++i) capacity += ranges[i].Size();

    StringNode* built = AllocateNode(capacity);
    char* out = built->Bytes();
    for (uint32_t i = 0; i < count; ++i) {
        size_t size = ranges[i].Size();
        if (size == 0) continue;
        const void* nul = std::memchr(ranges[i].begin, '\0', size);
        size_t kept = nul != nullptr ? static_cast<size_t>(static_cast<const char*>(nul) - ranges[i].begin) : size;
        std::memcpy(out, ranges[i].begin, kept);
        out += kept;
        if (nul != nullptr) break;
    }
    return String(*SealNode(built, static_cast<uint32_t>(out - built->Bytes())));
}

String String::Concatenate(StringRange first, StringRange second) {
    const StringRange ranges[] = {first, second};
    return Concatenate(ranges, 2);
}

String String::Concatenate(StringRange first, StringRange second, StringRange third) {
    const StringRange ranges[] = {first, second, third};
    return Concatenate(ranges, 3);
}

String String::Concatenate(StringRange first, StringRange second, StringRange third, StringRange fourth) {
    const StringRange ranges[] = {first, second, third, fourth};
    return Concatenate(ranges, 4);
}

String String::Concatenate(StringRange first, StringRange second, StringRange third, StringRange fourth,
                           StringRange fifth) {
    const StringRange ranges[] = {first, second, third, fourth, fifth};
    return Concatenate(ranges, 5);
}

}  // namespace Vorn
