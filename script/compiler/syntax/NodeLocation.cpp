/*
 * Keeps a node's position as plain numbers beside a token source, and builds a full CodeLocation
 * from the two on request.
 */
#include "script/compiler/syntax/NodeLocation.hpp"

namespace Mivra {

using Vorn::String;

NodeLocation::NodeLocation(const Token& token)
    : StartLine(token.Line),
      EndLine(token.EndLine()),
      StartCharacter(token.Character),
      EndCharacter(token.EndCharacter),
      PrimaryLine(token.Line),
      PrimaryCharacter(token.Character),
      Source(token.Source()) {}

NodeLocation::operator CodeLocation() const {
    CodeLocation location;
    Source.Fill(location);
    FillPositions(location);
    return location;
}

CodeLocation& NodeLocation::AtEnd(CodeLocation& result) const {
    CodeLocation full = *this;
    return full.AtEnd(result);
}

void NodeLocation::NameScope(const String& library, const String& className, const String& function) {
    // A source that already carries all three names is kept, which spares the call to Named.
    if (Source.LibraryName() == library && Source.ClassName() == className && Source.FunctionName() == function)
        return;
    Source = Source.Named(library, className, function);
}

void NodeLocation::NameScope(const String& library, const String& className, const String& function,
                             TokenSourceRenaming& renaming) {
    // Copied first because NameScope may replace Source, and renaming needs the old one beside the
    // new; the two are the same when the names already matched.
    TokenSource unnamed = Source;
    NameScope(library, className, function);
    renaming.Reset(unnamed, Source);
}

}  // namespace Mivra
