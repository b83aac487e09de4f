#pragma once

namespace Mivra {

// Starts the language, once at engine start-up before any script is compiled: the compiler's
// word lists and error catalogue, the handle managers, then every registered static library,
// built once per process in dependency order, and last the operator tables, which are made
// from the Core library's types. A second call builds nothing new.
void SetupLanguage();

// Called once when the engine's script system goes: walks the memory statistics and gives
// back the compiler's word lists and error catalogue, which fill themselves again if used.
// The libraries stay: their static libraries release them at process exit.
void ShutdownLanguage();

}  // namespace Mivra
