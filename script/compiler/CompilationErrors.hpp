#pragma once

#include <cstdarg>

#include "script/compiler/CodeLocation.hpp"
#include "script/compiler/ErrorCode.hpp"
#include "support/EventHandler.hpp"
#include "support/PagedArena.hpp"
#include "support/String.hpp"

namespace Mivra {

// The one sink of every compile error. Each error raised goes to the listeners of
// "CompilationError" as an ErrorEvent; with no listener it is only counted in WasError.
class CompilationErrors : public EventHandler {
public:
    // Every form fills the code's message format with the arguments that follow the code.
    void Raise(const CodeLocation& location, ErrorCode code, ...);
    // The same with one related location.
    void Raise(const CodeLocation& location, const CodeLocation& related, ErrorCode code, ...);
    // The same with a prepared argument list, which is used up.
    void Raise(const CodeLocation& location, ErrorCode code, va_list& arguments);
    // The same, with extraText appended to the formatted message.
    void Raise(const CodeLocation& location, const Vorn::String& extraText, ErrorCode code, va_list& arguments);

    // Set by the first error raised outside tolerant mode; the compile pipeline clears it.
    bool WasError = false;
    // Once WasError is set, further errors are dropped.
    bool ReportOnlyFirstError = true;
    // Errors are reported without setting WasError, and the parser recovers where it can.
    bool TolerantMode = false;
    // Blocks that the sink's users attach to it; cleared when the sink is destroyed.
    Vorn::PagedArena ComplexUserData;

private:
    void Report(const CodeLocation& location, const CodeLocation* related, const Vorn::String& extraText,
                ErrorCode code, va_list& arguments);
};

}  // namespace Mivra
