#pragma once

#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "scripting/ScriptSystem.hpp"

// Holds the report of an EngineCall; a base of its own so that it is made before the call's
// frame is pushed and goes only after the frame is popped.
struct EngineCallReport {
    Mivra::ExceptionReport report;
};

// A call that engine code makes into scripts, under a report of its own: an exception, which
// the script system prints as it is raised, ends only this call, and every later call starts
// clean. The frame reads the report until it is popped (the last check of the time-outs that an
// exception left open), so the report outlives it.
class EngineCall : private EngineCallReport, public Mivra::Call {
public:
    using Mivra::Call::Call;

    // Runs the function; false when it raised, and when scripts may not run now (the engine is
    // tearing native objects down, or the game is shutting down), in which case nothing runs.
    bool Invoke() {
        if (!ScriptSystem::ScriptsMayRun()) {
            return false;
        }
        Mivra::Call::Invoke(report);
        return !report.HasPendingException();
    }
};
