/*
 * Sets up one lazily made library whose dependency list names the Core library's singleton.
 */
#include "script/types/SyntaxLibrary.hpp"

#include "script/types/CoreLibrary.hpp"

namespace Mivra {

Syntax::Syntax() : StaticLibrary(Vorn::String("Syntax")) { Dependencies.PushBack(&Core::GetInstance()); }

Syntax& Syntax::GetInstance() {
    static Syntax instance;
    return instance;
}

}  // namespace Mivra
