#pragma once

#include <cstddef>
#include <cstring>

namespace Vorn {

// A view of the bytes [begin, end) of some text; it owns nothing.
struct StringRange {
    const char* begin = nullptr;
    const char* end = nullptr;

    StringRange() = default;
    StringRange(const char* begin, const char* end) : begin(begin), end(end) {}
    // A null text gives the range {null, null}.
    explicit StringRange(const char* text) : begin(text), end(text != nullptr ? text + std::strlen(text) : nullptr) {}

    size_t Size() const { return static_cast<size_t>(end - begin); }
    bool IsEmpty() const { return begin == end; }
};

}  // namespace Vorn
