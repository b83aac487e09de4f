#pragma once

#include <cstdint>
#include <utility>

#include "script/compiler/CodeLocation.hpp"
#include "script/compiler/Token.hpp"
#include "support/String.hpp"

namespace Mivra {

// Where a syntax node lies, kept small because nodes are many: the code entry it was read from
// (shared with its tokens) together with the names of the library, class and function around
// it, which the type checker sets and the nodes of one function share; its first and last line
// and character; and the position that messages point at. A full CodeLocation is built from it
// only when a message, a stack trace or the debugger asks for one. The nodes of a tree borrow
// their sources, which the tree keeps, rather than count them; any other copy counts its source,
// and so may outlive the tree.
class NodeLocation {
public:
    NodeLocation() = default;
    // Starts, ends and points where the token does, in the token's source.
    explicit NodeLocation(const Token& token) : NodeLocation(token, token.Source()) {}
    // The same in the source given: the token's own, or a borrowed copy of it for a node of a
    // tree that keeps it. Made for every node, so defined here.
    NodeLocation(const Token& token, TokenSource source) : NodeLocation(token, token.Place(), std::move(source)) {}
    // A copy for a node of the same tree, which borrows the source when this one does.
    NodeLocation CopyWithinTree() const { return NodeLocation(*this, Source.IsBorrowed() ? Source.Borrowed() : Source); }

    // The full location.
    operator CodeLocation() const;
    // The full location with its start and primary positions moved to its end.
    CodeLocation& AtEnd(CodeLocation& result) const;

    // Where the code came from; the unknown origin for a node read from no entry.
    const Vorn::String& Origin() const { return Source.Origin(); }
    const Vorn::String& LibraryName() const { return Source.LibraryName(); }
    const Vorn::String& ClassName() const { return Source.ClassName(); }
    const Vorn::String& FunctionName() const { return Source.FunctionName(); }
    // Names the code around the node; nodes of one entry named alike one after another share
    // the names.
    void NameScope(const Vorn::String& library, const Vorn::String& className, const Vorn::String& function);
    // Names the code around the node, and has the renaming give the node's source before the
    // naming to other nodes, named alike, from now on.
    void NameScope(const Vorn::String& library, const Vorn::String& className, const Vorn::String& function,
                   TokenSourceRenaming& renaming);
    // Takes the renaming's named source when the renaming renames this location's source;
    // false, with nothing changed, when it does not.
    bool Rename(TokenSourceRenaming& renaming) {
        if (!renaming.Renames(Source)) return false;
        renaming.Rename(Source);
        return true;
    }
    // Whether the location borrows its source: then it holds nothing that its destruction
    // would give back.
    bool BorrowsSource() const { return Source.IsBorrowed(); }
    // Whether the two share their entry and names, compared by the record that holds them.
    bool SameSource(const NodeLocation& other) const { return Source.IsSame(other.Source); }
    // Whether the two give the same full location: the same positions from the same source.
    bool SamePlace(const NodeLocation& other) const {
        return StartLine == other.StartLine && EndLine == other.EndLine && StartCharacter == other.StartCharacter &&
               EndCharacter == other.EndCharacter && PrimaryLine == other.PrimaryLine &&
               PrimaryCharacter == other.PrimaryCharacter && SameSource(other);
    }
    // Writes the positions into a full location.
    void FillPositions(CodeLocation& location) const {
        location.StartLine = StartLine;
        location.EndLine = EndLine;
        location.StartCharacter = StartCharacter;
        location.EndCharacter = EndCharacter;
        location.PrimaryLine = PrimaryLine;
        location.PrimaryCharacter = PrimaryCharacter;
    }

    int32_t StartLine = 1;
    int32_t EndLine = 1;
    int32_t StartCharacter = 1;
    int32_t EndCharacter = 1;
    // The position that messages print.
    int32_t PrimaryLine = 1;
    int32_t PrimaryCharacter = 1;

private:
    NodeLocation(const Token& token, TokenPlace place, TokenSource source)
        : StartLine(token.Line),
          EndLine(token.EndLine()),
          StartCharacter(place.Character),
          EndCharacter(place.EndCharacter),
          PrimaryLine(token.Line),
          PrimaryCharacter(place.Character),
          Source(std::move(source)) {}
    NodeLocation(const NodeLocation& positions, TokenSource source)
        : StartLine(positions.StartLine),
          EndLine(positions.EndLine),
          StartCharacter(positions.StartCharacter),
          EndCharacter(positions.EndCharacter),
          PrimaryLine(positions.PrimaryLine),
          PrimaryCharacter(positions.PrimaryCharacter),
          Source(std::move(source)) {}

    // The entry and the names around the node; borrowed by the nodes of a tree that keeps it.
    TokenSource Source;
};

}  // namespace Mivra
