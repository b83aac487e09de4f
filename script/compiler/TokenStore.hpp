#pragma once

#include <cstdint>
#include <memory>

#include "script/compiler/CodeEntry.hpp"
#include "script/compiler/Token.hpp"
#include "support/Array.hpp"
#include "support/String.hpp"

namespace Mivra {

// What tokens refer to without counting it: the texts they read and the code entries they came
// from. The tokens read into a store must not outlive it, and it stays where it was made, so
// that their pointers to its entries hold.
class TokenStore {
public:
    TokenStore();
    TokenStore(const TokenStore&) = delete;
    TokenStore& operator=(const TokenStore&) = delete;

    // The index of the empty text.
    static constexpr uint32_t EmptyIndex = 0;
    // The index of the spelling of a token kind, which every store holds from the start.
    static constexpr uint32_t SpellingIndex(TokenId id) { return static_cast<uint32_t>(TokenRowOf(id)) + 1; }

    // Keeps the text; its index.
    uint32_t AddText(Vorn::String text);
    const Vorn::String& TextAt(uint32_t index) const { return *Texts[index]; }
    // Keeps the entry, for the tokens read from it, with its first line; the tokenizer adds the
    // lines after it.
    TokenEntry* AddEntry(const CodeEntry& entry);

private:
    Vorn::Array<Vorn::String> Texts;
    // One record each, so that the records stay in place as entries are added.
    Vorn::Array<std::unique_ptr<TokenEntry>> Entries;
};

}  // namespace Mivra
