#pragma once

#include <functional>

namespace Platform {

// Receives every debug output text instead of standard error.
using DebugOutputSink = std::function<void(const char* text)>;

// Writes text, as it stands and with no line end added, to the debugger's output: standard
// error unless a sink is installed. A null text writes nothing.
void OutputDebugString(const char* text);

// Sends later debug output to sink; an empty sink restores standard error.
void SetDebugOutputSink(DebugOutputSink sink);

}  // namespace Platform
