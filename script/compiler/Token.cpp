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
    Vorn::SharedRecord<Shared>& last = shared->LastNamed;
    if (!last || !last->HasNames(library, className, function))
        last = Vorn::SharedRecord<Shared>(new Shared(shared->Entry, library, className, function, true));
    named.shared = last;
    return named;
}

void TokenSourceCopies::Reset(const TokenSource& newSource) {
    GiveBackUnused();
    source = newSource;
}

bool TokenSourceCopies::CountAhead() {
    if (!source.shared) return false;
    source.shared->References.fetch_add(Batch, std::memory_order_relaxed);
    countedAhead = Batch;
    return true;
}

void TokenSourceCopies::GiveBackUnused() {
    // The source's own reference keeps the count above zero.
    if (countedAhead != 0) source.shared->References -= countedAhead;
    countedAhead = 0;
}

void TokenSourceRenaming::Reset(const TokenSource& from, const TokenSource& to) {
    GiveBackRenamed();
    original = from;
    named.Reset(to);
    isSet = true;
}

void TokenSourceRenaming::Clear() {
    Reset(TokenSource(), TokenSource());
    isSet = false;
}

void TokenSourceRenaming::GiveBackRenamed() {
    // The original's own reference keeps the count above zero.
    if (renamed != 0) original.shared->References -= renamed;
    renamed = 0;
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
