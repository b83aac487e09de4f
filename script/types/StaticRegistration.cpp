#include "script/types/StaticRegistration.hpp"

#include "script/debugger/WebSocketsLibrary.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/SyntaxLibrary.hpp"

namespace Mivra {

void RegisterLanguageLibraries() {
    Core::GetInstance();
    Syntax::GetInstance();
    WebSockets::GetInstance();
}

namespace {

const bool languageLibrariesRegistered = (RegisterLanguageLibraries(), true);

}  // namespace

}  // namespace Mivra
