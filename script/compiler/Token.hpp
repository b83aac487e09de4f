#pragma once

#include <atomic>
#include <climits>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "script/compiler/CodeEntry.hpp"
#include "script/compiler/CodeLocation.hpp"
#include "script/compiler/TokenId.hpp"
#include "support/Array.hpp"
#include "support/SharedRecord.hpp"
#include "support/String.hpp"

namespace Mivra {

// The code entry that tokens were read from, counted and shared by the nodes made from them, so
// that nodes may outlive the tokens and the entry; a syntax node's source also names the
// library, class and function around the node. The empty source stands for no entry. A source may
// borrow its record instead of counting it, for a node of a syntax tree that keeps the record
// alive; a copy of a borrowed source counts again.
class TokenSource {
public:
    TokenSource() = default;
    explicit TokenSource(const CodeEntry& entry);

    // Fills the code text, origin, user data and names of the location; a location from no
    // entry keeps its defaults.
    void Fill(CodeLocation& location) const;
    // The entry's origin; the unknown origin for no entry.
    const Vorn::String& Origin() const {
        return shared && shared->HasEntry ? shared->Entry.Origin : CodeLocation::UnknownOrigin();
    }
    // Whether the two share their entry and names: the same record, or both none.
    bool IsSame(const TokenSource& other) const { return shared.Get() == other.shared.Get(); }
    // The names around the code; empty while none were given.
    const Vorn::String& LibraryName() const;
    const Vorn::String& ClassName() const;
    const Vorn::String& FunctionName() const;
    // The same entry with the names. Sources named alike one after another from one source
    // share one record. That source keeps every source named from it, so the named source is
    // borrowed when this one is.
    TokenSource Named(const Vorn::String& library, const Vorn::String& className,
                      const Vorn::String& function) const;
    // The same source, borrowed: its holder makes sure that something holding this source, or
    // a source this one was named from, outlives it.
    TokenSource Borrowed() const {
        TokenSource borrowed;
        borrowed.shared = shared.Borrowed();
        return borrowed;
    }
    bool IsBorrowed() const { return shared.IsBorrowed(); }

private:
    // Counted atomically: the trees of several projects may be checked on several threads.
    struct Shared {
        Shared(const CodeEntry& entry, const Vorn::String& library, const Vorn::String& className,
               const Vorn::String& function, bool hasEntry)
            : Entry(entry), Library(library), Class(className), Function(function), HasEntry(hasEntry) {}

        CodeEntry Entry;
        Vorn::String Library;
        Vorn::String Class;
        Vorn::String Function;
        // Every source named from this one, the last named last.
        std::vector<Vorn::SharedRecord<Shared>> NamedFromThis;
        // False for names given to code from no entry.
        bool HasEntry = true;
        std::atomic<uint32_t> References{1};

        bool HasNames(const Vorn::String& library, const Vorn::String& className, const Vorn::String& function) const {
            return Library == library && Class == className && Function == function;
        }
    };

    Vorn::SharedRecord<Shared> shared;

    friend class TokenSourceRenaming;
};

// Puts one named source in place of one other source in many locations, as the type checker
// names the nodes of a function, which mostly come from one code entry: a location is known to
// take it by the address of its source alone. A location that borrows its source borrows the
// named source too, changing no count.
class TokenSourceRenaming {
public:
    TokenSourceRenaming() = default;
    TokenSourceRenaming(const TokenSourceRenaming&) = delete;
    TokenSourceRenaming& operator=(const TokenSourceRenaming&) = delete;

    // From now on renames the source from, which may be the empty source, to the source to:
    // from itself or a source named from it, which from keeps.
    void Reset(const TokenSource& from, const TokenSource& to);
    // Renames nothing until the next Reset.
    void Clear();
    // Whether the source is the one this renames.
    bool Renames(const TokenSource& source) const { return isSet && source.shared.Get() == original.shared.Get(); }
    // Puts the named source in place of the source, which this must rename.
    void Rename(TokenSource& source) {
        source.shared = source.IsBorrowed() ? named.shared.Borrowed() : named.shared;
    }

private:
    // The source renamed; held so that its record is not freed and its address not reused
    // while this compares sources with it.
    TokenSource original;
    TokenSource named;
    bool isSet = false;
};

// The characters of a token: of its first character, and of the last character read with it.
struct TokenPlace {
    int32_t Character = 1;
    int32_t EndCharacter = 1;
};

// The code entry that tokens were read from, kept once for all its tokens with the texts that
// they read and the lines they lie on. A TokenStore holds it; its tokens point at it without
// counting.
struct TokenEntry {
    // The place of a token that lies too far from the token's first byte to be kept in the token.
    struct FarPlace {
        int32_t Start;
        TokenPlace Place;
    };

    TokenSource Source;
    // The texts of the tokens, by their TextIndex.
    const Vorn::Array<Vorn::String>* Texts = nullptr;
    // The position of the first character of each line, by line number; line 0 stands for none.
    Vorn::Array<uint32_t> LineStarts;
    // The places that the tokens read from the entry could not keep, in the order read.
    Vorn::Array<FarPlace> FarPlaces;

    // The place kept for the token that starts at the position.
    TokenPlace FarPlaceOf(int32_t start) const;
};

// One token of a code text. Tokens are many and are read once, so a token holds no counted
// reference: its text and its entry stay in the TokenStore that it was read into, which
// outlives it. Location() builds the full location from its few numbers.
struct Token {
    // CharacterShift of a token whose place its entry keeps.
    static constexpr int8_t FarShift = INT8_MIN;

    // The location of the token, which points at its first character.
    CodeLocation Location() const;
    // Number of bytes the token covers in the code text: those of its text, but for a line
    // comment, whose text is the rest of its line, those of its "//".
    int32_t Length() const { return Id == TokenId::CommentLine ? 2 : static_cast<int32_t>(Text().Size()); }
    // The characters as they stand in the code text; for a line comment, the rest of its line.
    // Empty for a token from no entry.
    const Vorn::String& Text() const { return Entry != nullptr ? *(*Entry->Texts)[TextIndex] : EmptyText(); }
    // The entry the token was read from; the empty source for none.
    const TokenSource& Source() const { return Entry != nullptr ? Entry->Source : NoSource(); }
    // A token never spans lines: the character read after it lies on its own line, since only
    // the whitespace between tokens moves to the next line.
    int32_t EndLine() const { return Line; }
    // The characters of the first character and of the last character read with the token,
    // counted from the start of its line. Read for every node, so defined here.
    TokenPlace Place() const {
        if (CharacterShift == FarShift) [[unlikely]]
            return FarPlace();
        const auto lineStart = static_cast<int32_t>(*Entry->LineStarts[static_cast<uint32_t>(Line)]);
        const int32_t character = Start - lineStart + 1 + CharacterShift;
        return {character, character + EndSpan};
    }
    int32_t Character() const { return Place().Character; }
    int32_t EndCharacter() const { return Place().EndCharacter; }

    // Not owned; none for a token made by hand, such as the End token.
    const TokenEntry* Entry = nullptr;
    uint32_t TextIndex = 0;
    // Byte offset of the first character in the code text of its code entry.
    int32_t Start = 0;
    // Line of the first character.
    int32_t Line = 1;
    TokenId Id = TokenId::Invalid;
    // The character of the first character lies this far after the one of the first byte: the
    // token before it may have read past where this one starts, or stop short of it. FarShift
    // when the entry keeps the place, and for a token from no entry, which stands at the first
    // character.
    int8_t CharacterShift = FarShift;
    // The character of the last character read with the token lies this far after the
    // character of its first character.
    uint8_t EndSpan = 0;

private:
    // The place of a token whose CharacterShift is FarShift.
    TokenPlace FarPlace() const;
    static const Vorn::String& EmptyText();
    static const TokenSource& NoSource();
};

// The token array of a large code text is its biggest block: it is freed with no work per
// token, and it is kept small.
static_assert(std::is_trivially_destructible_v<Token> && sizeof(Token) <= 24);

// What a syntax node keeps of a token: its kind and text. The node's own location holds where
// it stood, so the tokens may be freed once they are parsed.
struct TokenCopy {
    TokenCopy() = default;
    TokenCopy(const Token& token) : Text(token.Text()), Id(token.Id) {}

    Vorn::String Text;
    TokenId Id = TokenId::Invalid;
};

}  // namespace Mivra
