#pragma once

#include "script/compiler/CodeLocation.hpp"
#include "support/Array.hpp"

namespace Mivra {

class Function;

// Where one frame of a state stood.
struct StackTraceEntry {
    CodeLocation Location;
    Function* CalledFunction = nullptr;
};

// The frames of a state when an exception was raised, oldest first.
class StackTrace {
public:
    // The newest location that belongs to script code; a default location when every entry is
    // native or there is none.
    CodeLocation GetMostRecentNonNativeLocation() const;

    Vorn::Array<StackTraceEntry> Entries;
};

}  // namespace Mivra
