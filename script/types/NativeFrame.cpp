/*
 * Runs a function's plain thunk on the call's frame, leaving the report untouched.
 */
#include "script/types/NativeFrame.hpp"

#include "script/vm/Call.hpp"

namespace Mivra {

void RunPlainThunk(Call& call, ExceptionReport&) { call.GetFunction()->Thunk(NativeFrame(*call.GetFrame())); }

}  // namespace Mivra
