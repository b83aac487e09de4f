/*
 * Turns constant text arrays into String lists that are built on demand and then shared by every
 * caller. Each table is a function-local static that holds just a pointer and a count until its
 * first Get. The public getters, the set-up and the shut-down go through these same tables, so a
 * reference handed out is good only until the shut-down.
 */
#include "script/compiler/KeywordTables.hpp"

#include <cstdint>
#include <iterator>

namespace Mivra {

using Vorn::Array;
using Vorn::String;

namespace {

constexpr const char* SpecialIdentifierTexts[] = {"this", "value", "event"};

// A list of Strings made from a stretch of texts on its first use.
class TextTable {
public:
    TextTable(const char* const* texts, int32_t count) : texts(texts), count(count) {}

    const Array<String>& Get() {
        // An empty list means not filled yet, so a filled table skips straight to the return.
        if (strings.Size() == 0) {
            strings.SetCapacity(static_cast<uint32_t>(count));
            for (int32_t i = 0; i < count; ++i) strings.PushBack(String(texts[i]));
        }
        return strings;
    }

    void Release() {
        // Size 0 is what makes the next Get fill the list again.
        strings.Clear();
        strings.Deallocate();
    }

private:
    const char* const* texts;
    int32_t count;
    Array<String> strings;
};

TextTable& NameTable() {
    static TextTable table(TokenNameTexts, TokenIdCount);
    return table;
}

TextTable& SpellingTable() {
    static TextTable table(TokenSpellingTexts, TokenIdCount);
    return table;
}

TextTable& KeywordTable() {
    // The stretch runs up to the first operator's row, so the keywords must stay directly before
    // the operators in the token list.
    static TextTable table(TokenSpellingTexts + TokenRowOf(FirstKeyword),
                           TokenRowOf(FirstOperator) - TokenRowOf(FirstKeyword));
    return table;
}

TextTable& ReservedWordTable() {
    static TextTable table(TokenSpellingTexts + TokenRowOf(FirstReservedWord),
                           TokenRowOf(FirstKeyword) - TokenRowOf(FirstReservedWord));
    return table;
}

TextTable& SpecialIdentifierTable() {
    static TextTable table(SpecialIdentifierTexts, std::size(SpecialIdentifierTexts));
    return table;
}

}  // namespace

// A row is the id plus one, so id 5 reads row 6.
const String& TokenNames::Get(TokenId id) { return *NameTable().Get()[TokenRowOf(id)]; }

const String& TokenSpellings::Get(TokenId id) { return *SpellingTable().Get()[TokenRowOf(id)]; }

const Array<String>& Keywords::Get() { return KeywordTable().Get(); }

const Array<String>& ReservedWords::Get() { return ReservedWordTable().Get(); }

const Array<String>& SpecialIdentifiers::Get() { return SpecialIdentifierTable().Get(); }

void InitializeKeywordTables() {
    NameTable().Get();
    SpellingTable().Get();
    Keywords::Get();
    ReservedWords::Get();
    SpecialIdentifiers::Get();
}

void ShutdownKeywordTables() {
    NameTable().Release();
    SpellingTable().Release();
    KeywordTable().Release();
    ReservedWordTable().Release();
    SpecialIdentifierTable().Release();
}

}  // namespace Mivra
