#include "script/compiler/syntax/NodeLocation.hpp"

namespace Mivra {

using Vorn::String;

NodeLocation::NodeLocation(const Token& token)
    : StartLine(token.Line),
      EndLine(token.EndLine),
      StartCharacter(token.Character),
      EndCharacter(token.EndCharacter),
      PrimaryLine(token.Line),
      PrimaryCharacter(token.Character),
      Source(token.Source) {}

NodeLocation::operator CodeLocation() const {
    CodeLocation location;
    Source.Fill(location);
    location.StartLine = StartLine;
    location.EndLine = EndLine;
    location.StartCharacter = StartCharacter;
    location.EndCharacter = EndCharacter;
    location.PrimaryLine = PrimaryLine;
    location.PrimaryCharacter = PrimaryCharacter;
    if (Names) {
        location.LibraryName = Names->Library;
        location.ClassName = Names->Class;
        location.FunctionName = Names->Function;
    }
    return location;
}

CodeLocation& NodeLocation::AtEnd(CodeLocation& result) const {
    CodeLocation full = *this;
    return full.AtEnd(result);
}

namespace {

const String& Empty() {
    static const String empty;
    return empty;
}

}  // namespace

const String& NodeLocation::LibraryName() const { return Names ? Names->Library : Empty(); }

const String& NodeLocation::ClassName() const { return Names ? Names->Class : Empty(); }

const String& NodeLocation::FunctionName() const { return Names ? Names->Function : Empty(); }

void NodeLocation::NameScope(const String& library, const String& className, const String& function) {
    if (Names && Names->Matches(library, className, function)) return;
    // The names made last on this thread, held so that the nodes that follow share them; let go
    // at thread exit.
    thread_local Vorn::SharedRecord<ScopeNames> last;
    if (!last || !last->Matches(library, className, function))
        // Made before the old names go: the texts given may be theirs.
        last = Vorn::SharedRecord<ScopeNames>(new ScopeNames{library, className, function});
    Names = last;
}

}  // namespace Mivra
