#include "script/types/CodeBuffers.hpp"

#include <cassert>

namespace Mivra {

void BorrowCodeBuffers(Function& function, CodeBuffers& buffers) {
    FunctionCode& code = function.MakeCode();
    assert(code.ExecutableCode.Size() == 0 && code.InstructionOffsets.Size() == 0 && code.LocationRuns.Size() == 0 &&
           "a function without code");
    code.ExecutableCode.Swap(buffers.Code);
    code.InstructionOffsets.Swap(buffers.Offsets);
    code.LocationRuns.Swap(buffers.Runs);
}

void FinishCode(Function& function, CodeBuffers& buffers) {
    FunctionCode& code = function.MakeCode();
    // The borrowed blocks go back to the buffers and the function's own arrays return, empty.
    code.ExecutableCode.Swap(buffers.Code);
    code.InstructionOffsets.Swap(buffers.Offsets);
    code.LocationRuns.Swap(buffers.Runs);
    // The code's block keeps room for the end mark that BuildExecutableCode writes after it.
    Vorn::Memory::Heap* heap = code.Handlers.GetHeap();
    MoveIntoFittedBlock(buffers.Code, code.ExecutableCode, heap, buffers.Code.Size() + sizeof(int32_t));
    MoveIntoFittedBlock(buffers.Offsets, code.InstructionOffsets, heap, buffers.Offsets.Size());
    MoveIntoFittedBlock(buffers.Runs, code.LocationRuns, heap, buffers.Runs.Size());
    code.ConstantPages.FitLastPage();
}

}  // namespace Mivra
