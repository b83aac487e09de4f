#pragma once

#include <cstdarg>
#include <cstdint>

#include "support/Array.hpp"

namespace Vorn {

// Receives the support library's diagnostic texts. The program registers none; a host that
// wants the texts adds one to the printer list.
class DebugPrinter {
public:
    virtual void Print(uint32_t channel, const char* text) = 0;

protected:
    ~DebugPrinter() = default;
};

using DebugPrinterList = Array<DebugPrinter*>;

// The printers that receive every debug print, in registration order; empty until a host
// adds one. Built on first use, on the heap "Global".
DebugPrinterList& GetDebugPrinterList();

// Formats the text with printf rules and hands it with the channel to every registered
// printer. A format that cannot be formatted reaches no printer. Channel 1 carries the
// reports of failed system calls.
void DebugPrint(uint32_t channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
void DebugPrintV(uint32_t channel, const char* format, va_list arguments);

}  // namespace Vorn
