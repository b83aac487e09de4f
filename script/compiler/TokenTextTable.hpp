#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "script/compiler/TokenId.hpp"
#include "support/Array.hpp"

namespace Mivra {

class TokenStore;

// What the table looks a text up by: its length, its first HeadSize bytes padded with zeros,
// and its hash. Most token texts fit in the head, so that they are hashed and compared without
// reading their bytes again.
struct TokenTextKey {
    static constexpr uint32_t HeadSize = 16;

    // The key of the bytes [first, first + length).
    static TokenTextKey Of(const char* first, uint32_t length);
    // The key of a text of at most HeadSize bytes whose bytes begin the block; the bytes after
    // them are not part of the text.
    static TokenTextKey OfShortText(__m128i block, uint32_t length) {
        TokenTextKey key;
        const auto* kept = reinterpret_cast<const __m128i*>(KeptBytes + HeadSize - length);
        key.Head = _mm_and_si128(block, _mm_loadu_si128(kept));
        key.Length = length;
        key.Hash = HashOf(key.Head, 0, length);
        return key;
    }

    __m128i Head{};
    uint32_t Length = 0;
    uint32_t Hash = 0;

private:
    // Sixteen bytes of all ones followed by sixteen zeros: the sixteen bytes from HeadSize - n on
    // keep the first n bytes of a block.
    alignas(16) static constexpr unsigned char KeptBytes[2 * HeadSize] = {
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

    // From the two halves of the head, the length and, for a longer text, bytes from its middle
    // and end. A product carries a difference only to higher bits, so the high half is folded
    // down before the second one: texts that differ only in their last byte still spread.
    static uint32_t HashOf(__m128i head, uint64_t rest, uint32_t length) {
        const auto low = static_cast<uint64_t>(_mm_cvtsi128_si64(head));
        const auto high = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(head, head)));
        uint64_t mixed = low * 0x9E3779B97F4A7C15u ^ (high + rest + length);
        mixed = (mixed ^ mixed >> 31) * 0xC2B2AE3D27D4EB4Fu;
        return static_cast<uint32_t>(mixed >> 32);
    }
};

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
    Text Get(const char* first, uint32_t length) { return Get(TokenTextKey::Of(first, length), first); }
    // The text of the bytes from first that the key was made of. Most look-ups find their text
    // in its own slot.
    Text Get(const TokenTextKey& key, const char* first) {
        const Entry& slot = *slots[key.Hash & (slots.Size() - 1)];
        if (slot.Hash == key.Hash && slot.Length == key.Length && key.Length <= TokenTextKey::HeadSize &&
            _mm_movemask_epi8(_mm_cmpeq_epi8(slot.Head, key.Head)) == 0xFFFF)
            return slot.Value;
        return Find(key, first);
    }

private:
    struct Entry {
        __m128i Head{};
        uint32_t Hash = 0;
        // 0 marks a free slot: no stored text is empty.
        uint32_t Length = 0;
        Text Value;
    };

    // Get past the first slot; adds the text when the table does not hold it.
    Text Find(const TokenTextKey& key, const char* first);
    // Whether the slot holds the text of the key, whose bytes start at first.
    bool Holds(const Entry& slot, const TokenTextKey& key, const char* first) const;
    // The first free slot from the hash's own on.
    Entry& FreeSlot(uint32_t hash);
    // Takes a slot for the text of the key, which the table does not hold.
    Entry& Add(const TokenTextKey& key);
    void Grow();

    // Open addressing with linear probing. The capacity is a power of two and at most half the
    // slots are taken.
    Vorn::Array<Entry> slots;
    uint32_t count = 0;
    // Not owned.
    TokenStore& store;
};

}  // namespace Mivra
