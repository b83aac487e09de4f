#pragma once

#include "script/vm/instructions/Activation.hpp"

// Jumps, the end of the function, scopes, time-outs, throwing and the breakpoint. Time-out blocks,
// and jumps at intervals (ExecutableState::JumpCheckDue), first charge the elapsed time to the
// running time-outs, so that a loop that runs too long stops at one of its next jumps.

namespace Mivra::Executor {

Next InternalDebugBreakpoint(Activation& activation, const BareInstruction& record, int32_t pc);
Next ThrowException(Activation& activation, const OperandInstruction& record, int32_t pc);
Next EndTimeout(Activation& activation, const BareInstruction& record, int32_t pc);

inline Next BeginTimeout(Activation& activation, const ValueInstruction& record, int32_t pc) {
    if (activation.State->PushTimeout(*activation.Frame, record.Seconds)) return Leave;
    return pc + sizeof(record);
}

// A jump whose check is due charges the elapsed time when a time-out runs; the frame's counter
// then names the jump, for the trace of the exception.
inline bool TimeoutExpired(Activation& activation, int32_t pc) {
    ExecutableState* state = activation.State;
    if (state->Timeouts.Size() == 0 || !state->JumpCheckDue()) return false;
    activation.Frame->ProgramCounter = pc;
    return state->CheckTimeout(*activation.Report);
}

inline Next BeginScope(Activation& activation, const BareInstruction& record, int32_t pc) {
    AppendPointer(activation.Frame->Scopes, activation.State->AcquireScopeRecord());
    return pc + sizeof(record);
}

// Closes the frame's innermost scope, whose values are released: its record goes back to the pool.
inline void CloseReleasedScope(Activation& activation) {
    Vorn::Array<ScopeRecord*>& scopes = activation.Frame->Scopes;
    ScopeRecord* innermost = *scopes.Back();
    scopes.PopBack();
    AppendPointer(activation.State->ScopePool, innermost);
}

// The scope that the frame was pushed with is closed only by its Call; corrupt code that would
// close it raises instead. Loop bodies end a scope on every pass, so this runs in line. Without
// closing, the scope's values are released and it stays open: a BeginScope that follows at once
// would take its record back from the pool (RenewScope).
template <bool close = true>
[[gnu::always_inline]] inline Next EndScope(Activation& activation, const BareInstruction& record, int32_t pc) {
    Vorn::Array<ScopeRecord*>& scopes = activation.Frame->Scopes;
    if (scopes.Size() <= 1) [[unlikely]]
        return RaiseInvalidInstruction(activation);
    (*scopes.Back())->Cleanup();
    if constexpr (close) CloseReleasedScope(activation);
    return pc + sizeof(record);
}

// Jumps when the Boolean byte is exactly jumpValue: IfFalseRelativeGoTo on 0, IfTrueRelativeGoTo
// on 1, so that a byte of 2 jumps in neither.
template <uint8_t jumpValue, Shape shape = Shape::General>
[[gnu::always_inline]] inline Next IfRelativeGoTo(Activation& activation, const UnaryInstruction& record, int32_t pc) {
    if (TimeoutExpired(activation, pc)) return Leave;
    const unsigned char* condition = ResolveAs<FirstKindOf(shape)>(activation, record.Value);
    if (condition == nullptr) return Leave;
    return *condition == jumpValue ? pc + record.JumpOffset : pc + static_cast<int32_t>(sizeof(record));
}

inline Next RelativeGoTo(Activation& activation, const ValueInstruction& record, int32_t pc) {
    if (TimeoutExpired(activation, pc)) return Leave;
    return pc + record.JumpOffset;
}

// The return value, if any, is in the return slot already; the frame's Call closes the scopes
// and time-outs still open.
inline Next Return(Activation&, const BareInstruction&, int32_t) { return Leave; }

template <> inline constexpr auto HandlerOf<Instruction::InternalDebugBreakpoint> = &InternalDebugBreakpoint;
template <> inline constexpr auto HandlerOf<Instruction::ThrowException> = &ThrowException;
template <> inline constexpr auto HandlerOf<Instruction::BeginTimeout> = &BeginTimeout;
template <> inline constexpr auto HandlerOf<Instruction::EndTimeout> = &EndTimeout;
template <> inline constexpr auto HandlerOf<Instruction::BeginScope> = SelfContained<&BeginScope>{};
template <> inline constexpr auto HandlerOf<Instruction::EndScope> = &EndScope<>;
template <> inline constexpr auto HandlerOf<Instruction::IfFalseRelativeGoTo> = SelfContained<&IfRelativeGoTo<0>>{};
template <> inline constexpr auto HandlerOf<Instruction::IfTrueRelativeGoTo> = SelfContained<&IfRelativeGoTo<1>>{};
template <Shape shape>
inline constexpr auto ShapedHandlerOf<Instruction::IfFalseRelativeGoTo, shape> = &IfRelativeGoTo<0, shape>;
template <Shape shape>
inline constexpr auto ShapedHandlerOf<Instruction::IfTrueRelativeGoTo, shape> = &IfRelativeGoTo<1, shape>;
template <> inline constexpr auto HandlerOf<Instruction::RelativeGoTo> = SelfContained<&RelativeGoTo>{};
template <> inline constexpr auto HandlerOf<Instruction::Return> = &Return;

}  // namespace Mivra::Executor
