#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Assembler.hpp"
#include "script/library/values/VectorTypes.hpp"

namespace Mivra {

// Programs that both the executor's tests and its benchmark run, written as the code generator
// writes them.

// Count(limit : Integer, ...) : Integer counts from 0 while below the limit: a while loop of four
// instructions per iteration (test, conditional jump, increment, jump). A body, when given, is
// written as body(code, counter) into every iteration, inside a scope of the iteration's own.
template <typename Body = std::nullptr_t>
void WriteCountingLoop(Function* count, Body body = nullptr) {
    Assembler code(count);
    int32_t i = code.Slot(4), below = code.Slot(1);
    Assembler::Label loop, done;
    code.Copy(Instruction::CopyInteger, code.Constant(0), Assembler::Local(i), CopyTarget::InitializeLocal);
    code.Bind(loop);
    code.Binary(Instruction::TestLessThanInteger, Assembler::Local(i), code.Parameter(0), below);
    code.IfFalse(Assembler::Local(below), done);
    if constexpr (!std::is_null_pointer_v<Body>) {
        code.Bare(Instruction::BeginScope);
        body(code, Assembler::Local(i));
        code.Bare(Instruction::EndScope);
    }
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

// Hash(limit : Integer) : Integer folds the counter into a wrapping hash, h = h * 31 + i for i
// from 0 while below the limit: six instructions per iteration (test, conditional jump,
// multiply, add, increment, jump).
inline void WriteHashLoop(Function* hash) {
    Assembler code(hash);
    int32_t i = code.Slot(4), h = code.Slot(4), scaled = code.Slot(4), below = code.Slot(1);
    Assembler::Label loop, done;
    code.Copy(Instruction::CopyInteger, code.Constant(0), Assembler::Local(i), CopyTarget::InitializeLocal);
    code.Copy(Instruction::CopyInteger, code.Constant(0), Assembler::Local(h), CopyTarget::InitializeLocal);
    code.Bind(loop);
    code.Binary(Instruction::TestLessThanInteger, Assembler::Local(i), code.Parameter(0), below);
    code.IfFalse(Assembler::Local(below), done);
    code.Binary(Instruction::MultiplyInteger, Assembler::Local(h), code.Constant(31), scaled);
    code.Binary(Instruction::AddInteger, Assembler::Local(scaled), Assembler::Local(i), h);
    code.OnOperand(Instruction::IncrementInteger, Assembler::Local(i));
    code.GoTo(loop);
    code.Bind(done);
    code.ReturnValue(Instruction::CopyInteger, Assembler::Local(h));
}

// What Hash computes, in C++.
inline int32_t HashDirectly(int32_t limit) {
    uint32_t h = 0;
    for (int32_t i = 0; i < limit; ++i) h = h * 31u + static_cast<uint32_t>(i);
    return static_cast<int32_t>(h);
}

// The body that Fall moves.
inline constexpr Real3 FallGravity{0.0f, -9.8f, 0.0f};
inline constexpr Real3 FallStartVelocity{1.0f, 2.0f, 3.0f};
inline constexpr float FallTimeStep = 1.0f / 60.0f;

// Fall(steps : Integer) : Real3 moves a body from the origin under gravity by explicit Euler
// steps, v += g * dt; p += v * dt: eight instructions per iteration (test, conditional jump,
// two scalar multiplies, two compound additions, increment, jump).
inline void WriteFallingBody(Function* fall) {
    Assembler code(fall);
    int32_t i = code.Slot(4), below = code.Slot(1), position = code.Slot(sizeof(Real3)),
            velocity = code.Slot(sizeof(Real3)), step = code.Slot(sizeof(Real3));
    Assembler::Label loop, done;
    code.Copy(Instruction::CopyInteger, code.Constant(0), Assembler::Local(i), CopyTarget::InitializeLocal);
    code.Copy(Instruction::CopyReal3, code.Constant(Real3{}), Assembler::Local(position), CopyTarget::InitializeLocal);
    code.Copy(Instruction::CopyReal3, code.Constant(FallStartVelocity), Assembler::Local(velocity),
              CopyTarget::InitializeLocal);
    code.Bind(loop);
    code.Binary(Instruction::TestLessThanInteger, Assembler::Local(i), code.Parameter(0), below);
    code.IfFalse(Assembler::Local(below), done);
    code.Binary(Instruction::ScalarMultiplyReal3, code.Constant(FallGravity), code.Constant(FallTimeStep), step);
    auto& accelerate = code.Emit<CompoundAssignmentInstruction>(Instruction::AssignmentAddReal3);
    accelerate.Left = Assembler::Local(velocity);
    accelerate.Right = Assembler::Local(step);
    code.Binary(Instruction::ScalarMultiplyReal3, Assembler::Local(velocity), code.Constant(FallTimeStep), step);
    auto& move = code.Emit<CompoundAssignmentInstruction>(Instruction::AssignmentAddReal3);
    move.Left = Assembler::Local(position);
    move.Right = Assembler::Local(step);
    code.OnOperand(Instruction::IncrementInteger, Assembler::Local(i));
    code.GoTo(loop);
    code.Bind(done);
    code.ReturnValue(Instruction::CopyReal3, Assembler::Local(position));
}

// What Fall computes, in C++ single precision, operation for operation.
inline Real3 FallDirectly(int32_t steps) {
    float px = 0.0f, py = 0.0f, pz = 0.0f;
    float vx = FallStartVelocity.X, vy = FallStartVelocity.Y, vz = FallStartVelocity.Z;
    for (int32_t i = 0; i < steps; ++i) {
        vx += FallGravity.X * FallTimeStep;
        vy += FallGravity.Y * FallTimeStep;
        vz += FallGravity.Z * FallTimeStep;
        px += vx * FallTimeStep;
        py += vy * FallTimeStep;
        pz += vz * FallTimeStep;
    }
    return Real3{px, py, pz};
}

}  // namespace Mivra
