#pragma once

#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"

// Invokes a call that engine code makes into scripts, under a report of its own: an exception,
// which the script system prints as it is raised, ends only this call, and every later call
// starts clean. False when the call raised.
inline bool InvokeFromEngine(Mivra::Call& call) {
    Mivra::ExceptionReport report;
    call.Invoke(report);
    return !report.HasPendingException();
}
