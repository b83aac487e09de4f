#pragma once

#include "script/types/StaticLibrary.hpp"

namespace Mivra {

// The static library "Syntax": the bound types of the compiler's syntax-tree classes, which
// exist as run-time type identities and are never part of a Module. It holds exactly the types
// that its registered setup functions make.
class Syntax : public StaticLibrary {
public:
    // The singleton, made on first use and destroyed at process exit.
    static Syntax& GetInstance();

private:
    // Named "Syntax" and built after the Core library.
    Syntax();
};

}  // namespace Mivra
