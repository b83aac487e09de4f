#pragma once

namespace Mivra {

class Call;
class ExceptionReport;
class Function;

// The native callback of every compiled script function: runs the function's instructions on
// the call's frame, and those of the script functions that it calls, each in its own frame, in
// the same loop.
void ExecuteScriptFunction(Call& call, ExceptionReport& report);

// Picks the executor's handler for every record of the function's executable code, by its opcode
// and where its operands lie, into the function's Handlers.
void ThreadExecutableCode(Function& function);

}  // namespace Mivra
