#include "script/compiler/Token.hpp"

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
    isSet = false;
}

CodeLocation Token::Location() const {
    CodeLocation location;
    Source().Fill(location);
    location.StartLine = Line;
    location.PrimaryLine = Line;
    location.StartCharacter = Character;
    location.PrimaryCharacter = Character;
    location.EndLine = EndLine();
    location.EndCharacter = EndCharacter;
    return location;
}

const Vorn::String& Token::EmptyText() { return Empty(); }

const TokenSource& Token::NoSource() {
    static const TokenSource none;
    return none;
}

}  // namespace Mivra
