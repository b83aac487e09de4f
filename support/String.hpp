#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>

#include "support/StringRange.hpp"

namespace Vorn {

struct FoundString;

// The shared part of a String: a header followed by the bytes of the text and one NUL. Only the
// count changes after the node is built.
struct StringNode {
    std::atomic<int32_t> count;
    uint32_t length;
    uint32_t hash;

    char* Bytes() { return reinterpret_cast<char*>(this + 1); }
};

// Immutable byte text held in one shared, reference-counted node. Copying costs one atomic
// increment (none for the empty String, which has no node); comparing usually costs one or two
// integer comparisons. The text may hold NUL bytes when it was built from a pointer and a
// length; it is always followed by one NUL.
class String {
public:
    // The longest text: script code indexes a text's bytes with signed 32-bit Integers. Making
    // a longer String, or one whose memory cannot be had, ends the process; code that builds
    // text of a length it does not control asks TryCreate, or a StringBuilder, first.
    static constexpr uint32_t MaxSize = 0x7FFFFFFF;

    // The empty String: it has no node, and every empty String without one reads the same
    // static text.
    String() : node(nullptr) {}
    // A null text gives the empty String; any other text, even "", gets a node of its own.
    explicit String(const char* text);
    String(const char* bytes, uint32_t length);
    String(const String& other) : node(other.node) { Acquire(node); }
    // Takes other's node without touching its count; other is left empty, like zero-filled
    // storage, and reads as the empty String until it is assigned to.
    String(String&& other) noexcept : node(other.node) { other.node = nullptr; }
    ~String() { Release(node); }
    String& operator=(const String& other) {
        if (node != other.node) {
            StringNode* old = node;
            node = other.node;
            Acquire(node);
            Release(old);
        }
        return *this;
    }
    String& operator=(String&& other) noexcept {
        if (this != &other) {
            Release(node);
            node = other.node;
            other.node = nullptr;
        }
        return *this;
    }

    // Same node, or the same length, hash and bytes up to the first NUL met in both.
    bool operator==(const String& other) const { return node == other.node || EqualText(other); }
    bool operator!=(const String& other) const { return !(*this == other); }

    // The first byte of the NUL-terminated text.
    const char* Data() const { return node != nullptr ? node->Bytes() : EmptyText; }
    uint32_t Size() const { return node != nullptr ? node->length : 0; }
    // Computed once when the node was built; hash maps use it as the key's hash.
    uint32_t Hash() const { return node != nullptr ? node->hash : 0; }
    // The number of Strings sharing this node; always 1 for the empty String without a node.
    int32_t ReferenceCount() const { return node != nullptr ? node->count.load(std::memory_order_relaxed) : 1; }

    StringRange All() const;
    // The bytes [start, start + count), both ends clamped into the text.
    StringRange SubString(int32_t start, int32_t count) const;

    static String CopyOrDefault(const FoundString& found, const String& defaultValue);

    // A copy of the bytes in text; false, with text unchanged, when length passes MaxSize or
    // the memory cannot be had.
    static bool TryCreate(const char* bytes, uint32_t length, String& text);

    // printf-style formatting; a format the runtime cannot render gives the empty String.
    static String Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static String FormatV(const char* format, va_list arguments);

    // The ranges joined in order; the text ends at the first NUL byte of any piece.
    static String Concatenate(const StringRange* ranges, uint32_t count);
    static String Concatenate(StringRange first, StringRange second);
    static String Concatenate(StringRange first, StringRange second, StringRange third);
    static String Concatenate(StringRange first, StringRange second, StringRange third, StringRange fourth);
    static String Concatenate(StringRange first, StringRange second, StringRange third, StringRange fourth,
                              StringRange fifth);

private:
    explicit String(StringNode& built) : node(&built) {}

    static void Acquire(StringNode* node) {
        if (node != nullptr) node->count.fetch_add(1, std::memory_order_relaxed);
    }
    static void Release(StringNode* node) {
        if (node != nullptr && node->count.fetch_sub(1, std::memory_order_acq_rel) == 1) FreeNode(node);
    }
    static void FreeNode(StringNode* node);
    // Compares the texts of two Strings that do not share one node.
    bool EqualText(const String& other) const;

    // What every String without a node reads: one NUL.
    static constexpr char EmptyText[1] = {'\0'};

    // Null for the empty String; so it is in zero-filled storage that was never constructed and
    // in a String moved from.
    StringNode* node;
};

// The answer of a look-up that may have found a String: found is 1 when value holds it.
struct FoundString {
    uint32_t found = 0;
    String value;
};

}  // namespace Vorn
