#pragma once

#include <cstdint>

#include "support/Array.hpp"
#include "support/String.hpp"

namespace Mivra {

// The texts of the tokens that one tokenizer has read, so that tokens spelled alike share one
// String: a name or number seen before costs a look-up instead of an allocation, and names
// that the later stages compare are found equal by their node at once.
class TokenTextTable {
public:
    // The String of the bytes [first, first + length).
    const Vorn::String& Get(const char* first, uint32_t length);

private:
    struct Entry {
        Vorn::String Text;
        uint32_t Hash = 0;
        // 0 marks a free slot: no stored text is empty.
        uint32_t Length = 0;
    };

    static uint32_t Hash(const char* first, uint32_t length);
    // The slot that holds the bytes, or the free slot where they belong.
    Entry& Find(const char* first, uint32_t length, uint32_t hash);
    void Grow();

    // Open addressing with linear probing. The capacity is a power of two and at most half the
    // slots are taken.
    Vorn::Array<Entry> slots;
    uint32_t count = 0;
};

}  // namespace Mivra
