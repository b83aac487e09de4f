#pragma once

namespace Platform {

// Stops in an attached native debugger, as a breakpoint there. Does nothing when no native
// debugger traces the process, so that the process goes on instead of ending.
void BreakIntoNativeDebugger();

}  // namespace Platform
