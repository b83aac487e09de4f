/*
 * Formats a diagnostic text once and hands the same buffer to the registered printers in turn.
 */
#include "support/DebugPrint.hpp"

#include <cstdio>
#include <string>

namespace Vorn {

DebugPrinterList& GetDebugPrinterList() {
    static DebugPrinterList printers;
    return printers;
}

void DebugPrint(uint32_t channel, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    DebugPrintV(channel, format, arguments);
    va_end(arguments);
}

void DebugPrintV(uint32_t channel, const char* format, va_list arguments) {
    // Measuring consumes a va_list, so it runs on a copy and leaves arguments fresh for the second
    // pass.
    va_list countingArguments;
    va_copy(countingArguments, arguments);
    int length = std::vsnprintf(nullptr, 0, format, countingArguments);
    va_end(countingArguments);
    if (length < 0) return;

    std::string text(static_cast<size_t>(length), '\0');
    // The extra byte is the string's own terminator: "abc" has length 3 and a limit of 4.
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    for (DebugPrinter* printer : GetDebugPrinterList()) printer->Print(channel, text.c_str());
}

}  // namespace Vorn
