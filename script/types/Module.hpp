#pragma once

#include "script/types/LibraryRef.hpp"
#include "support/Array.hpp"

namespace Mivra {

// The ordered libraries that one compilation or one executable state sees, always headed by
// the Core library. Templates and extension members are looked up library by library in this
// order. Further libraries are appended as references.
class Module : public Vorn::Array<LibraryRef> {
public:
    // Holds one reference to the Core library, making the Core singleton on first use.
    Module();
};

}  // namespace Mivra
