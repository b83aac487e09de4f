#include "script/types/CodeBuffers.hpp"

#include <cassert>

namespace Mivra {

void BorrowCodeBuffers(Function& function, CodeBuffers& buffers) {
    assert(function.CodeSize() == 0 && function.InstructionOffsets.Size() == 0 &&
           function.LocationRuns.Size() == 0 && "a function without code");
    function.ExecutableCode.Swap(buffers.Code);
    function.InstructionOffsets.Swap(buffers.Offsets);
    function.LocationRuns.Swap(buffers.Runs);
}

void FinishCode(Function& function, CodeBuffers& buffers) {
    // The borrowed blocks go back to the buffers and the function's own arrays return, empty.
    function.ExecutableCode.Swap(buffers.Code);
    function.InstructionOffsets.Swap(buffers.Offsets);
    function.LocationRuns.Swap(buffers.Runs);
    // The code's block keeps room for the end mark that BuildExecutableCode writes after it.
    Vorn::Memory::Heap* heap = function.Handlers.GetHeap();
    MoveIntoFittedBlock(buffers.Code, function.ExecutableCode, heap, buffers.Code.Size() + sizeof(int32_t));
    MoveIntoFittedBlock(buffers.Offsets, function.InstructionOffsets, heap, buffers.Offsets.Size());
    MoveIntoFittedBlock(buffers.Runs, function.LocationRuns, heap, buffers.Runs.Size());
    function.ConstantPages.FitLastPage();
}

}  // namespace Mivra
