#pragma once

#include <cstdint>

#include "script/compiler/TokenId.hpp"
#include "support/Array.hpp"

namespace Mivra {

class TokenStore;

// Finds the texts that one tokenizer has read in its token store, so that tokens spelled alike
// share one String: a name or number seen before costs a look-up instead of an allocation, and
// names that the later stages compare are found equal by their node at once. Words added up
// front are answered with their token kind, so that one look-up tells a word from a name.
class TokenTextTable {
public:
    // The index of a text in the store and the word it spells; Invalid for a text that spells
    // no added word.
    struct Text {
        uint32_t Index = 0;
        TokenId Word = TokenId::Invalid;
    };

    // New texts go to the store, which outlives the table.
    explicit TokenTextTable(TokenStore& store);

    // Adds the spelling of a word, kept by the store, whose look-ups then answer the word's kind.
    void AddWord(TokenId word);
    // The text of the bytes [first, first + length).
    Text Get(const char* first, uint32_t length);

private:
    struct Entry {
        Text Value;
        uint32_t Hash = 0;
        // 0 marks a free slot: no stored text is empty.
        uint32_t Length = 0;
        // The bytes of the text, held by the store.
        const char* Bytes = nullptr;
    };

    static uint32_t Hash(const char* first, uint32_t length);
    // The first free slot from the hash's own on.
    Entry& FreeSlot(uint32_t hash);
    // Takes a slot for a text of the length that the table does not hold; its text is still empty.
    Entry& Add(uint32_t length, uint32_t hash);
    void Grow();

    // Open addressing with linear probing. The capacity is a power of two and at most half the
    // slots are taken.
    Vorn::Array<Entry> slots;
    uint32_t count = 0;
    // Not owned.
    TokenStore& store;
};

}  // namespace Mivra
