#pragma once

#include "script/compiler/syntax/SyntaxWalker.hpp"
#include "support/Array.hpp"

namespace Mivra {

class BoundType;
class Function;

// What the type checker's walks (and the code generator's, which walk the same tree the same
// way) hand to every handler: the classes and functions the node being handled lies in.
struct CheckerContext : WalkerContext {
    // The function whose body is being examined, innermost last.
    Vorn::Array<Function*> Functions;
    // The class being examined, innermost last.
    Vorn::Array<BoundType*> Classes;
};

}  // namespace Mivra
