#pragma once

namespace Mivra {

class Call;
class ExceptionReport;

// The native callback of every compiled script function: runs the function's instructions on
// the call's frame, and those of the script functions that it calls, each in its own frame, in
// the same loop.
void ExecuteScriptFunction(Call& call, ExceptionReport& report);

}  // namespace Mivra
