/*
 * Touches each language library's singleton so that it exists, Core first.
 */
#include "script/types/StaticRegistration.hpp"

#include "script/compiler/syntax/SyntaxLibrary.hpp"
#include "script/debugger/WebSocketsLibrary.hpp"
#include "script/types/CoreLibrary.hpp"

namespace Mivra {

void RegisterLanguageLibraries() {
    Core::GetInstance();
    Syntax::GetInstance();
    WebSockets::GetInstance();
}

namespace {

// The initialiser exists for its call; the comma operator discards the void result and yields
// true.
const bool languageLibrariesRegistered = (RegisterLanguageLibraries(), true);

}  // namespace

}  // namespace Mivra
