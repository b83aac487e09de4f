#pragma once

#include "Assembler.hpp"

namespace Mivra {

// Programs that both the executor's tests and its benchmark run, written as the code generator
// writes them.

// Count(limit : Integer) : Integer counts from 0 while below the limit: a while loop of four
// instructions per iteration (test, conditional jump, increment, jump).
inline void WriteCountingLoop(Function* count) {
    Assembler code(count);
    int32_t i = code.Slot(4), below = code.Slot(1);
    Assembler::Label loop, done;
    code.Copy(Instruction::CopyInteger, code.Constant(0), Assembler::Local(i), CopyTarget::InitializeLocal);
    code.Bind(loop);
    code.Binary(Instruction::TestLessThanInteger, Assembler::Local(i), code.Parameter(0), below);
    code.IfFalse(Assembler::Local(below), done);
    code.OnOperand(Instruction::IncrementInteger, Assembler::Local(i));
    code.GoTo(loop);
    code.Bind(done);
    code.ReturnValue(Instruction::CopyInteger, Assembler::Local(i));
}

// Fib(n : Integer) : Integer is n below 2, else Fib(n - 1) + Fib(n - 2), through script calls.
inline void WriteFib(Function* fib) {
    Assembler code(fib);
    int32_t small = code.Slot(1), n1 = code.Slot(4), n2 = code.Slot(4), f1 = code.Slot(4), f2 = code.Slot(4),
            sum = code.Slot(4);
    Assembler::Label recurse;
    code.Binary(Instruction::TestLessThanInteger, code.Parameter(0), code.Constant(2), small);
    code.IfFalse(Assembler::Local(small), recurse);
    code.ReturnValue(Instruction::CopyInteger, code.Parameter(0));
    code.Bind(recurse);
    code.Binary(Instruction::SubtractInteger, code.Parameter(0), code.Constant(1), n1);
    code.CallStatic(fib, {{Instruction::CopyInteger, Assembler::Local(n1)}}, Instruction::CopyInteger, f1);
    code.Binary(Instruction::SubtractInteger, code.Parameter(0), code.Constant(2), n2);
    code.CallStatic(fib, {{Instruction::CopyInteger, Assembler::Local(n2)}}, Instruction::CopyInteger, f2);
    code.Binary(Instruction::AddInteger, Assembler::Local(f1), Assembler::Local(f2), sum);
    code.ReturnValue(Instruction::CopyInteger, Assembler::Local(sum));
}

}  // namespace Mivra
