/*
 * Carries where a token came from into full locations. A source's record holds the code entry and
 * the surrounding names, and naming a source adds a child record that the parent keeps.
 * Token::Location lets the source fill in the entry and names, then adds line and characters,
 * taken from the token itself or, for far tokens, searched for in its entry.
 */
#include "script/compiler/Token.hpp"

#include <algorithm>

namespace Mivra {

namespace {

const Vorn::String& Empty() {
    static const Vorn::String empty;
    return empty;
}

}  // namespace

TokenSource::TokenSource(const CodeEntry& entry)
    : shared(new Shared(entry, Vorn::String(), Vorn::String(), Vorn::String(), true)) {}

void TokenSource::Fill(CodeLocation& location) const {
    if (!shared) return;
    // A record made by naming the empty source has no entry, so only its names are written and the
    // other fields keep their defaults.
    if (shared->HasEntry) {
        location.Code = shared->Entry.Code;
        location.Origin = shared->Entry.Origin;
        location.CodeUserData = shared->Entry.UserData;
    }
    location.LibraryName = shared->Library;
    location.ClassName = shared->Class;
    location.FunctionName = shared->Function;
}

const Vorn::String& TokenSource::LibraryName() const { return shared ? shared->Library : Empty(); }

const Vorn::String& TokenSource::ClassName() const { return shared ? shared->Class : Empty(); }

const Vorn::String& TokenSource::FunctionName() const { return shared ? shared->Function : Empty(); }

TokenSource TokenSource::Named(const Vorn::String& library, const Vorn::String& className,
                               const Vorn::String& function) const {
    TokenSource named;
    if (!shared) {
        named.shared = Vorn::SharedRecord<Shared>(new Shared(CodeEntry{}, library, className, function, false));
        return named;
    }
    std::vector<Vorn::SharedRecord<Shared>>& kept = shared->NamedFromThis;
    // Only the last record is compared, so naming A, A, B, A makes three records, not two.
    if (kept.empty() || !kept.back()->HasNames(library, className, function))
        kept.emplace_back(new Shared(shared->Entry, library, className, function, true));
    named.shared = IsBorrowed() ? kept.back().Borrowed() : kept.back();
    return named;
}

void TokenSourceRenaming::Reset(const TokenSource& from, const TokenSource& to) {
    original = from;
    named = to;
    isSet = true;
}

void TokenSourceRenaming::Clear() {
    original = TokenSource();
    named = TokenSource();
    // A cleared original has a null record, just like any empty source, so this flag is what stops
    // Renames from matching those.
    isSet = false;
}

TokenPlace TokenEntry::FarPlaceOf(int32_t start) const {
    // The binary search needs FarPlaces in ascending Start order, and start must be one that was
    // kept, since the result is dereferenced without a check for the end.
    const FarPlace* kept =
        std::lower_bound(FarPlaces.begin(), FarPlaces.end(), start,
                         [](const FarPlace& place, int32_t position) { return place.Start < position; });
    return kept->Place;
}

CodeLocation Token::Location() const {
    CodeLocation location;
    Source().Fill(location);
    const TokenPlace place = Place();
    location.StartLine = Line;
    location.PrimaryLine = Line;
    location.StartCharacter = place.Character;
    location.PrimaryCharacter = place.Character;
    location.EndLine = EndLine();
    location.EndCharacter = place.EndCharacter;
    return location;
}

TokenPlace Token::FarPlace() const { return Entry != nullptr ? Entry->FarPlaceOf(Start) : TokenPlace(); }

const Vorn::String& Token::EmptyText() { return Empty(); }

const TokenSource& Token::NoSource() {
    static const TokenSource none;
    return none;
}

}  // namespace Mivra
