/*
 * Run takes one script from source text to exit status: a Project compiles it, FindMain picks the
 * entry function, a Module links the library into an ExecutableState, and a Call invokes the
 * function there. The handlers are reached through event connections, each made before the step
 * whose events it reports, and they put their text out through Write. A failed compile or a
 * missing entry function returns before any state has been linked.
 */
#include "script/runner/ScriptRunner.hpp"

#include <cstdio>

#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/ErrorEvent.hpp"
#include "script/compiler/Project.hpp"
#include "script/library/Exception.hpp"
#include "script/library/console/Console.hpp"
#include "script/library/console/ConsoleEvent.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/types/GlobalNames.hpp"
#include "script/types/Library.hpp"
#include "script/types/Module.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionEvent.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExceptionText.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/FatalErrorEvent.hpp"
#include "script/vm/FatalErrorText.hpp"

namespace Mivra {

namespace {

using Vorn::String;

void Write(std::FILE* stream, const String& text) { std::fwrite(text.Data(), 1, text.Size(), stream); }

// The static Program.Main without parameters; null when the library has none.
Function* FindMain(const Library& library) {
    // The name must match exactly. The overload list comes from the nearest type in Program's base
    // chain that has a static Main, so a Program that declares just Main(Integer) hides a Main()
    // of its base and the result is null.
    BoundType* program = library.TypesByName.FindValue(String("Program"), nullptr);
    if (program == nullptr) return nullptr;
    const Vorn::Array<Function*>* overloads = program->GetOverloadedStaticFunctions(String("Main"));
    if (overloads == nullptr) return nullptr;
    for (Function* function : *overloads)
        if (function->FunctionType->Parameters.Size() == 0) return function;
    return nullptr;
}

}  // namespace

int32_t ScriptRunner::Run(const String& origin, const String& code) {
    CompilationErrors errors;
    // Connected before the project gets the code, so that no error goes unreported. The collection
    // is declared ahead of the project, which holds a pointer to it, and therefore outlives it.
    ConnectMemberFunction(&errors, GlobalNames::CompilationError(), &ScriptRunner::OnCompilationError, this);
    Project project(&errors);
    project.AddCodeFromString(code, origin, nullptr);
    Module compiledAgainst;
    LibraryRef library = project.Compile(String("Test"), compiledAgainst, false);
    if (library.IsEmpty()) return CompileFailed;

    Function* main = FindMain(*library.Get());
    if (main == nullptr) {
        std::fprintf(stderr, "mivra-run: %s has no static function Program.Main without parameters\n", origin.Data());
        return UsageError;
    }
    Module linked;
    linked.PushBack(library);
    ExecutableState* state = linked.Link();
    ConnectMemberFunction(state, GlobalNames::UnhandledException(), &ScriptRunner::OnUnhandledException, this);
    ConnectMemberFunction(state, GlobalNames::FatalError(), &ScriptRunner::OnFatalError, this);
    ConnectMemberFunction(&ConsoleEventHandler(), GlobalNames::ConsoleWrite(), &ScriptRunner::OnConsoleWrite, this);
    int32_t status = MainRan;
    {
        // This block ends the call and its report before the state they ran on is deleted below.
        // The exception's text is written by OnUnhandledException; the report only decides the
        // status.
        ExceptionReport report;
        Call call(main, state);
        call.Invoke(report);
        if (report.HasPendingException()) status = ExceptionRaised;
    }
    // The state goes while the module and the library it was linked from are still held by the
    // locals above. Flushing afterwards also covers console text written during the deletion.
    delete state;
    std::fflush(stdout);
    return status;
}

void ScriptRunner::OnCompilationError(ErrorEvent* event) { Write(stderr, event->GetFormattedMessage(0)); }

void ScriptRunner::OnUnhandledException(ExceptionEvent* event) {
    Write(stderr, ExceptionText(*event->RaisedException, 0));
}

// The process ends right after this, without flushing anything: what the script wrote comes out
// first, then what happened and where the calls stood.
void ScriptRunner::OnFatalError(FatalErrorEvent* event) {
    std::fflush(stdout);
    Write(stderr, String::Concatenate(Vorn::StringRange("mivra-run: "), FatalErrorText(*event).All()));
    std::fflush(stderr);
}

void ScriptRunner::OnConsoleWrite(ConsoleEvent* event) { Write(stdout, event->Text); }

}  // namespace Mivra
