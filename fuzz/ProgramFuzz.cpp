// sources: script/compiler script/debugger script/library script/types script/vm support platform/os platform/net
// uninstrumented: script/vm/ExecuteScriptFunction.cpp
// seeds: *.mv
// Compiles arbitrary bytes as a script file and, when they compile to a program with a static
// Program.Main, links and runs it: whatever the program does, it ends in its result or an
// exception, with no crash, no leak and no memory fault; only a program with a frame too large
// for the stack at all is left unrun, as it ends the process by design. Main runs under a
// time-out of one second of processor time, so a program that never ends raises the time-out
// exception, and its Strings are kept short, so a program that keeps doubling one raises the
// out-of-memory exception instead of filling the machine. Compile errors and exception texts are
// formatted, as the game's listeners do, and console writes are dropped. The executor's dispatch
// loop is too large to instrument in reasonable time; the code it calls out to (handles,
// managers, natives, the library) is instrumented.

#include <cstddef>
#include <cstdint>

#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/ErrorEvent.hpp"
#include "script/compiler/Project.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/types/LanguageSetup.hpp"
#include "script/types/Library.hpp"
#include "script/types/Module.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionEvent.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExceptionText.hpp"
#include "script/vm/ExecutableState.hpp"

namespace {

using Vorn::String;

constexpr int32_t TimeoutSeconds = 1;
constexpr uint32_t StringSizeLimit = 1 << 20;

void FormatError(Mivra::ErrorEvent* event) { event->GetFormattedMessage(0); }

void FormatException(Mivra::ExceptionEvent* event) { Mivra::ExceptionText(*event->RaisedException, 0); }

Mivra::Function* FindMain(const Mivra::Library& library) {
    Mivra::BoundType* program = library.TypesByName.FindValue(String("Program"), nullptr);
    if (program == nullptr) return nullptr;
    const Vorn::Array<Mivra::Function*>* overloads = program->GetOverloadedStaticFunctions(String("Main"));
    if (overloads == nullptr) return nullptr;
    for (Mivra::Function* function : *overloads)
        if (function->FunctionType->Parameters.Size() == 0) return function;
    return nullptr;
}

// A call whose frame passes the stack's hard margin ends the process by design (the state's
// fatal error); the program is not run when one of its functions has a frame that large.
bool HasFrameBeyondTheHardMargin(const Mivra::Library& library, const Mivra::ExecutableState& state) {
    for (const Mivra::Function* function : library.OwnedFunctions)
        if (function->RequiredStackSize + Mivra::ExecutableState::FrameAlignment > state.HardStackMargin) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Mivra::SetupLanguage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Mivra::CompilationErrors errors;
    Mivra::ConnectStaticFunction(&errors, String("CompilationError"), &FormatError);
    Mivra::Project project(&errors);
    project.AddCodeFromString(String(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size)),
                              String("Fuzz.mv"), nullptr);
    Mivra::Module compiledAgainst;
    Mivra::LibraryRef library = project.Compile(String("Test"), compiledAgainst, false);
    if (library.IsEmpty()) return 0;
    Mivra::Function* main = FindMain(*library.Get());
    if (main == nullptr) return 0;

    Mivra::Module linked;
    linked.PushBack(library);
    Mivra::ExecutableState* state = linked.Link();
    if (HasFrameBeyondTheHardMargin(*library.Get(), *state)) {
        delete state;
        return 0;
    }
    state->DefaultTimeout = TimeoutSeconds;
    state->StringSizeLimit = StringSizeLimit;
    Mivra::ConnectStaticFunction(state, String("UnhandledException"), &FormatException);
    {
        Mivra::ExceptionReport report;
        Mivra::Call call(main, state);
        call.Invoke(report);
    }
    delete state;
    return 0;
}
