#include "script/compiler/Token.hpp"

namespace Mivra {

TokenSource::TokenSource(const CodeEntry& entry) : shared(new Shared{entry, 1}) {}

void TokenSource::Fill(CodeLocation& location) const {
    if (!shared) return;
    location.Code = shared->Entry.Code;
    location.Origin = shared->Entry.Origin;
    location.CodeUserData = shared->Entry.UserData;
}

CodeLocation Token::Location() const {
    CodeLocation location;
    Source.Fill(location);
    location.StartLine = Line;
    location.PrimaryLine = Line;
    location.StartCharacter = Character;
    location.PrimaryCharacter = Character;
    location.EndLine = EndLine;
    location.EndCharacter = EndCharacter;
    return location;
}

}  // namespace Mivra
