#pragma once

#include <cstdint>

#include "support/EventHandler.hpp"
#include "support/String.hpp"

namespace Mivra {

class ConsoleEvent;
class ErrorEvent;
class ExceptionEvent;
class FatalErrorEvent;

// Plays the game's script host for one source text: compiles it as the library "Test" against
// the Core library, links the two into a state and runs the static parameterless Program.Main.
// Compile errors and the text of every raised exception go to standard error as they arise, in
// style 0; console writes go to standard output unchanged. It prints nothing of its own but the
// message of a script without Program.Main and that of a fatal error, after which the state ends
// the process. The language must be set up.
class ScriptRunner : public EventHandler {
public:
    // The exit statuses of mivra-run.
    static constexpr int32_t MainRan = 0;
    static constexpr int32_t CompileFailed = 1;
    static constexpr int32_t ExceptionRaised = 2;
    static constexpr int32_t UsageError = 3;

    // Compiles and runs the code, whose origin names it in messages; the exit status.
    int32_t Run(const Vorn::String& origin, const Vorn::String& code);

private:
    void OnCompilationError(ErrorEvent* event);
    void OnUnhandledException(ExceptionEvent* event);
    void OnFatalError(FatalErrorEvent* event);
    void OnConsoleWrite(ConsoleEvent* event);
};

}  // namespace Mivra
