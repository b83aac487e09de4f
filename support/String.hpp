#pragma once

#include <cstdarg>
#include <cstdint>

#include "support/StringRange.hpp"

namespace Vorn {

struct FoundString;
struct StringNode;

// Immutable byte text held in one shared, reference-counted node. Copying costs one atomic
// increment (none for the empty String); comparing usually costs one or two integer
// comparisons. The text may hold NUL bytes when it was built from a pointer and a length; it
// is always followed by one NUL.
class String {
public:
    // The longest text: script code indexes a text's bytes with signed 32-bit Integers. Making
    // a longer String, or one whose memory cannot be had, ends the process; code that builds
    // text of a length it does not control asks TryCreate, or a StringBuilder, first.
    static constexpr uint32_t MaxSize = 0x7FFFFFFF;

    // The empty String: every default-built String shares one static node.
    String();
    // A null text gives the empty String; any other text, even "", gets a node of its own.
    explicit String(const char* text);
    String(const char* bytes, uint32_t length);
    String(const String& other);
    // Takes other's node without touching its count; other is left empty, like zero-filled
    // storage, and reads as the empty String until it is assigned to.
    String(String&& other) noexcept : node(other.node) { other.node = nullptr; }
    ~String();
    String& operator=(const String& other);
    String& operator=(String&& other) noexcept;

    // Same node, or the same length, hash and bytes up to the first NUL met in both.
    bool operator==(const String& other) const;
    bool operator!=(const String& other) const { return !(*this == other); }

    // The first byte of the NUL-terminated text.
    const char* Data() const;
    uint32_t Size() const;
    // Computed once when the node was built; hash maps use it as the key's hash.
    uint32_t Hash() const;
    // The number of Strings sharing this node; always 1 for the static empty node, which is
    // shared without counting.
    int32_t ReferenceCount() const;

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

    // Null in zero-filled storage that was never constructed and in a String moved from; both
    // read as the empty String.
    StringNode* node;
};

// The answer of a look-up that may have found a String: found is 1 when value holds it.
struct FoundString {
    uint32_t found = 0;
    String value;
};

}  // namespace Vorn
