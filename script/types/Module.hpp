#pragma once

#include <cstdint>

#include "script/types/LibraryRef.hpp"
#include "support/Array.hpp"
#include "support/String.hpp"

namespace Mivra {

class ExecutableState;

// The ordered libraries that one compilation or one executable state sees, always headed by
// the Core library. Templates and extension members are looked up library by library in this
// order. Further libraries are appended as references.
class Module : public Vorn::Array<LibraryRef> {
public:
    // Holds one reference to the Core library, making the Core singleton on first use.
    Module();

    // A new state, owned by the caller, that holds these libraries and maps the code hash of
    // each of their code entries to the entry; of two entries with one hash the first is kept.
    ExecutableState* Link() const;
};

// (hash of the origin * 5689) xor (hash of the code), wrapping: how the state and the debugger
// name a code entry.
uint32_t GetCodeHash(const Vorn::String& origin, const Vorn::String& code);

}  // namespace Mivra
