/*
 * Turns a nonzero error code into one debug print joining the caller's message and the system's
 * text.
 */
#include "support/ErrorReporting.hpp"

#include <cstdarg>

#include "platform/os/ErrorText.hpp"
#include "support/DebugPrint.hpp"
#include "support/String.hpp"

namespace Vorn {

namespace {

constexpr size_t SystemTextSize = 1024;

}  // namespace

int CheckPosixResult(int errorCode, const char* format, ...) {
    if (errorCode == 0) {
        return 0;
    }
    char systemText[SystemTextSize] = {};
    Platform::FormatErrorText(errorCode, systemText, sizeof systemText);

    String message;
    // With a null format message stays empty, so the report begins with the space before "Windows
    // Error".
    if (format != nullptr) {
        va_list arguments;
        va_start(arguments, format);
        message = String::FormatV(format, arguments);
        va_end(arguments);
    }
    DebugPrint(SystemErrorChannel, "%s Windows Error: %s", message.Data(), systemText);
    return errorCode;
}

}  // namespace Vorn
