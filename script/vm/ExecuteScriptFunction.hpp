#pragma once

namespace Mivra {

class Call;
class ExceptionReport;

// The native callback of every compiled script function: runs the function's instructions on
// the newest frame of the call's state.
void ExecuteScriptFunction(Call& call, ExceptionReport& report);

}  // namespace Mivra
