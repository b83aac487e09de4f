#pragma once

#include <atomic>
#include <cstdint>

#include "script/compiler/CodeLocation.hpp"
#include "script/compiler/Token.hpp"
#include "support/SharedRecord.hpp"
#include "support/String.hpp"

namespace Mivra {

// Where a syntax node lies, kept small because nodes are many: the code entry it was read from
// (shared with its tokens), its first and last line and character, the position that messages
// point at, and the names of the library, class and function around it, which the type checker
// sets and the nodes of one function share. A full CodeLocation is built from it only when a
// message, a stack trace or the debugger asks for one.
class NodeLocation {
public:
    NodeLocation() = default;
    // Starts, ends and points where the token does.
    explicit NodeLocation(const Token& token);

    // The full location.
    operator CodeLocation() const;
    // The full location with its start and primary positions moved to its end.
    CodeLocation& AtEnd(CodeLocation& result) const;

    // Where the code came from; the unknown origin for a node read from no entry.
    const Vorn::String& Origin() const { return Source.Origin(); }
    const Vorn::String& LibraryName() const;
    const Vorn::String& ClassName() const;
    const Vorn::String& FunctionName() const;
    // Names the code around the node; nodes named alike one after another share the names.
    void NameScope(const Vorn::String& library, const Vorn::String& className, const Vorn::String& function);

    int32_t StartLine = 1;
    int32_t EndLine = 1;
    int32_t StartCharacter = 1;
    int32_t EndCharacter = 1;
    // The position that messages print.
    int32_t PrimaryLine = 1;
    int32_t PrimaryCharacter = 1;

private:
    // Counted atomically: trees may be checked on several threads while one thread's most
    // recent names stay in its cache.
    struct ScopeNames {
        Vorn::String Library;
        Vorn::String Class;
        Vorn::String Function;
        std::atomic<uint32_t> References{1};

        bool Matches(const Vorn::String& library, const Vorn::String& className, const Vorn::String& function) const {
            return Library == library && Class == className && Function == function;
        }
    };

    TokenSource Source;
    // Empty while no names were given.
    Vorn::SharedRecord<ScopeNames> Names;
};

}  // namespace Mivra
