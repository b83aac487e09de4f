/*
 * Joins the refused function's type and name with a trace of the sending state's calls, so it must
 * run before those calls are unwound.
 */
#include "script/vm/FatalErrorText.hpp"

#include "script/types/BoundType.hpp"
#include "script/types/Function.hpp"
#include "script/vm/ExceptionText.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/FatalErrorEvent.hpp"
#include "script/vm/StackTrace.hpp"

namespace Mivra {

Vorn::String FatalErrorText(const FatalErrorEvent& event) {
    Vorn::String function("a function");
    if (const Function* called = event.CalledFunction)
        function = Vorn::String::Concatenate(called->Owner->GetTypeName().All(), Vorn::StringRange("."), called->Name.All());
    // The trace stays empty without a state. The called function never got a frame, so only the
    // first line can name it.
    StackTrace trace;
    if (event.State != nullptr) event.State->GetStackTrace(trace);
    // The temporary trace text lives until Format returns, so its Data pointer stays valid for the
    // call.
    return Vorn::String::Format(
        "fatal error: a call of %s needs more script stack than its hard limit leaves; the process ends\n%s",
        function.Data(), FormatStackTrace(trace, 0).Data());
}

}  // namespace Mivra
