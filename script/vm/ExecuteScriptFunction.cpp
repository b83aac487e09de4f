#include "script/vm/ExecuteScriptFunction.hpp"

#include "script/vm/Call.hpp"
#include "script/vm/CallFrame.hpp"

namespace Mivra {

// The entry steps of the executor: the frame is a running script frame from here on. No
// instruction is carried out yet.
void ExecuteScriptFunction(Call& call, ExceptionReport&) {
    CallFrame* frame = call.GetFrame();
    frame->Flags |= CallFrame::ReturnUnchecked;
    frame->ProgramCounter = 0;
}

}  // namespace Mivra
