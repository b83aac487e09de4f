#pragma once

#include "script/compiler/TokenId.hpp"
#include "support/Array.hpp"
#include "support/String.hpp"

namespace Mivra {

// The display name of every token kind, as messages quote it.
class TokenNames {
public:
    // Valid for every id from Invalid to CommentEnd.
    static const Vorn::String& Get(TokenId id);
};

// The source spelling of every token kind; kinds without a fixed source form spell as their name.
class TokenSpellings {
public:
    // Valid for every id from Invalid to CommentEnd.
    static const Vorn::String& Get(TokenId id);
};

// The keyword spellings, "any" to "while", in id order.
class Keywords {
public:
    static const Vorn::Array<Vorn::String>& Get();
};

// The reserved-word spellings, "abstract" to "yield", in id order.
class ReservedWords {
public:
    static const Vorn::Array<Vorn::String>& Get();
};

// The identifiers with a meaning of their own: "this", "value" and "event".
class SpecialIdentifiers {
public:
    static const Vorn::Array<Vorn::String>& Get();
};

// Every table above fills itself on first use; the language set-up fills them all at once, and
// its shut-down gives their memory back. A table used after the shut-down fills itself again.
void InitializeKeywordTables();
void ShutdownKeywordTables();

}  // namespace Mivra
