#pragma once

#include <cstdint>

#include "../../vm/Assembler.hpp"

namespace Mivra {

// Comparers as the code generator writes them, for the array tests and benchmarks.

// function(left, right) = left <operation> right, an Integer operation whose result of the given
// size is copied out with copy.
inline void WriteIntegerOperation(Function* function, Instruction operation, uint32_t resultSize, Instruction copy) {
    Assembler code(function);
    int32_t result = code.Slot(resultSize);
    code.Binary(operation, code.Parameter(0), code.Parameter(1), result);
    code.ReturnValue(copy, Assembler::Local(result));
}

// Less(left : Integer, right : Integer) : Boolean is left < right.
inline void WriteLess(Function* less) {
    WriteIntegerOperation(less, Instruction::TestLessThanInteger, 1, Instruction::CopyBoolean);
}

}  // namespace Mivra
