#include <cstdlib>

// Part of every test program and of the benchmark program. The games that tests start run side
// by side, many at once, so their script systems host no debugger: it would have them compete
// for its port and wait for a debugger client at every script exception. A benchmark's game
// would hold the port for as long as it runs; what the debugger's watch costs, DebuggerBench
// measures. A test of the game's debugger switches it on for itself; whoever runs a test or
// benchmark program may set the variable to something else.
namespace {

[[maybe_unused]] const bool scriptDebuggerOff = setenv("QUORRIN_SCRIPT_DEBUGGER", "off", 0) == 0;

}  // namespace
