#include "script/compiler/Token.hpp"

namespace Mivra {

TokenSource::TokenSource(const CodeEntry& entry) : shared(new Shared{entry, 1}) {}

TokenSource::TokenSource(const TokenSource& other) : shared(other.shared) {
    if (shared != nullptr) ++shared->References;
}

TokenSource::~TokenSource() { Release(); }

TokenSource& TokenSource::operator=(const TokenSource& other) {
    if (other.shared != nullptr) ++other.shared->References;
    Release();
    shared = other.shared;
    return *this;
}

TokenSource& TokenSource::operator=(TokenSource&& other) noexcept {
    if (this != &other) {
        Release();
        shared = other.shared;
        other.shared = nullptr;
    }
    return *this;
}

void TokenSource::Release() {
    if (shared != nullptr && --shared->References == 0) delete shared;
    shared = nullptr;
}

void TokenSource::Fill(CodeLocation& location) const {
    if (shared == nullptr) return;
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
