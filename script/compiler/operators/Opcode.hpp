#pragma once

#include <cstdint>

#include "script/vm/Instruction.hpp"
#include "script/vm/InstructionList.hpp"

namespace Mivra {

// The operator tables name the instruction each operator compiles to.
using Opcode = Instruction;

// Each numeric family's operations, numbered by their place in the family's block: the opcode of
// an operation on a type is the type's first opcode of the family plus the operation.
#define MIVRA_OPERATION_ENUMERATOR(Operation, Type, Record) Operation,
enum class ArithmeticOperation : int32_t { MIVRA_ARITHMETIC_FAMILY(MIVRA_OPERATION_ENUMERATOR, ) };
enum class ScalarOperation : int32_t { MIVRA_SCALAR_FAMILY(MIVRA_OPERATION_ENUMERATOR, ) };
enum class BitwiseOperation : int32_t { MIVRA_BITWISE_FAMILY(MIVRA_OPERATION_ENUMERATOR, ) };
#undef MIVRA_OPERATION_ENUMERATOR

}  // namespace Mivra
