/*
 * Keeps the token texts and code entries for tokens to refer to by index or pointer, with the
 * empty text and the spellings in place from construction.
 */
#include "script/compiler/TokenStore.hpp"

#include <utility>

#include "script/compiler/KeywordTables.hpp"

namespace Mivra {

TokenStore::TokenStore() {
    Texts.SetCapacity(static_cast<uint32_t>(TokenIdCount) + 1);
    Texts.PushBack(Vorn::String());
    // Row r lands at index r + 1, where SpellingIndex looks for it, so nothing else may be pushed
    // before this loop ends.
    for (int32_t row = 0; row < TokenIdCount; ++row) Texts.PushBack(TokenSpellings::Get(static_cast<TokenId>(row - 1)));
}

uint32_t TokenStore::AddText(Vorn::String text) {
    Texts.PushBack(std::move(text));
    return Texts.Size() - 1;
}

TokenEntry* TokenStore::AddEntry(const CodeEntry& entry) {
    Entries.PushBack(std::make_unique<TokenEntry>(TokenEntry{TokenSource(entry), &Texts, {}, {}}));
    TokenEntry* added = Entries[Entries.Size() - 1]->get();
    // Line 0 stands for none, and line 1 starts the text.
    added->LineStarts.Resize(2);
    return added;
}

}  // namespace Mivra
