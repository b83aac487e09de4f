#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "script/types/Function.hpp"
#include "script/vm/Instruction.hpp"

namespace Mivra {

// The opcodes of a generated function's records, in code order; none for a function without code.
inline std::vector<Instruction> Opcodes(const Function* function) {
    std::vector<Instruction> opcodes;
    if (function->Code == nullptr) return opcodes;
    for (uint32_t offset : function->Code->InstructionOffsets) {
        int32_t opcode;
        std::memcpy(&opcode, function->Code->ExecutableCode.begin() + offset, sizeof(opcode));
        opcodes.push_back(static_cast<Instruction>(opcode));
    }
    return opcodes;
}

// The record with the index among the function's records.
template <typename Record>
const Record& RecordAt(const Function* function, uint32_t index) {
    return *reinterpret_cast<const Record*>(function->Code->ExecutableCode.begin() + *function->Code->InstructionOffsets[index]);
}

}  // namespace Mivra
