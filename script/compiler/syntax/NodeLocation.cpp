#include "script/compiler/syntax/NodeLocation.hpp"

#include <atomic>
#include <utility>

namespace Mivra {

using Vorn::String;

// Shared by counting; the count is atomic because trees may be checked on several threads
// while one thread's most recent names stay in its cache.
struct NodeLocation::ScopeNames {
    String Library;
    String Class;
    String Function;
    std::atomic<uint32_t> References{1};

    bool Matches(const String& library, const String& className, const String& function) const {
        return Library == library && Class == className && Function == function;
    }
};

NodeLocation::NodeLocation(const Token& token)
    : StartLine(token.Line),
      EndLine(token.EndLine),
      StartCharacter(token.Character),
      EndCharacter(token.EndCharacter),
      PrimaryLine(token.Line),
      PrimaryCharacter(token.Character),
      Source(token.Source) {}

NodeLocation::NodeLocation(const NodeLocation& other)
    : StartLine(other.StartLine),
      EndLine(other.EndLine),
      StartCharacter(other.StartCharacter),
      EndCharacter(other.EndCharacter),
      PrimaryLine(other.PrimaryLine),
      PrimaryCharacter(other.PrimaryCharacter),
      Source(other.Source),
      Names(other.Names) {
    if (Names != nullptr) Names->References.fetch_add(1, std::memory_order_relaxed);
}

NodeLocation::NodeLocation(NodeLocation&& other) noexcept
    : StartLine(other.StartLine),
      EndLine(other.EndLine),
      StartCharacter(other.StartCharacter),
      EndCharacter(other.EndCharacter),
      PrimaryLine(other.PrimaryLine),
      PrimaryCharacter(other.PrimaryCharacter),
      Source(std::move(other.Source)),
      Names(other.Names) {
    other.Names = nullptr;
}

NodeLocation& NodeLocation::operator=(const NodeLocation& other) {
    if (this == &other) return *this;
    NodeLocation copy(other);
    return *this = std::move(copy);
}

NodeLocation& NodeLocation::operator=(NodeLocation&& other) noexcept {
    if (this == &other) return *this;
    StartLine = other.StartLine;
    EndLine = other.EndLine;
    StartCharacter = other.StartCharacter;
    EndCharacter = other.EndCharacter;
    PrimaryLine = other.PrimaryLine;
    PrimaryCharacter = other.PrimaryCharacter;
    Source = std::move(other.Source);
    ReleaseNames();
    Names = other.Names;
    other.Names = nullptr;
    return *this;
}

void NodeLocation::Drop(ScopeNames* names) {
    if (names != nullptr && names->References.fetch_sub(1, std::memory_order_acq_rel) == 1) delete names;
}

void NodeLocation::ReleaseNames() {
    Drop(Names);
    Names = nullptr;
}

NodeLocation::operator CodeLocation() const {
    CodeLocation location;
    Source.Fill(location);
    location.StartLine = StartLine;
    location.EndLine = EndLine;
    location.StartCharacter = StartCharacter;
    location.EndCharacter = EndCharacter;
    location.PrimaryLine = PrimaryLine;
    location.PrimaryCharacter = PrimaryCharacter;
    if (Names != nullptr) {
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

const String& NodeLocation::LibraryName() const { return Names != nullptr ? Names->Library : Empty(); }

const String& NodeLocation::ClassName() const { return Names != nullptr ? Names->Class : Empty(); }

const String& NodeLocation::FunctionName() const { return Names != nullptr ? Names->Function : Empty(); }

void NodeLocation::NameScope(const String& library, const String& className, const String& function) {
    if (Names != nullptr && Names->Matches(library, className, function)) return;
    // The names made last on this thread, held so that the nodes that follow share them; let go
    // at thread exit.
    struct Cache {
        ScopeNames* Names = nullptr;
        ~Cache() { Drop(Names); }
    };
    thread_local Cache last;
    if (last.Names == nullptr || !last.Names->Matches(library, className, function)) {
        // Made before the old names go: the texts given may be theirs.
        auto* made = new ScopeNames{library, className, function};
        Drop(last.Names);
        last.Names = made;
    }
    ReleaseNames();
    Names = last.Names;
    Names->References.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace Mivra
