#pragma once

#include "script/compiler/syntax/SyntaxClassList.hpp"
#include "script/types/StaticLibrary.hpp"
#include "script/types/TypeId.hpp"

namespace Mivra {

#define MIVRA_DECLARE_SYNTAX_NATIVE_TYPE(name, base, role) \
    template <>                                         \
    NativeType& NativeTypeOf<name>();
MIVRA_SYNTAX_CLASS_LIST(MIVRA_DECLARE_SYNTAX_NATIVE_TYPE)
#undef MIVRA_DECLARE_SYNTAX_NATIVE_TYPE

// The static library "Syntax": the bound types of the syntax-tree classes, with the native
// class hierarchy as their base chains, so that walkers and casts can dispatch on a node's
// class. They are run-time type identities only: the library is never part of a Module, so no
// script can name them.
class Syntax : public StaticLibrary {
public:
    // The singleton, made on first use and destroyed at process exit.
    static Syntax& GetInstance();

private:
    // Named "Syntax", built after the Core library, with the setup functions of every class.
    Syntax();
};

}  // namespace Mivra
