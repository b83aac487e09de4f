#pragma once

#include "script/vm/instructions/Activation.hpp"

// String interpolation: BeginStringBuilder, one AddToStringBuilder per piece and
// EndStringBuilder. The builders lie on the state's stack, innermost last, so that a piece
// computed by a call that interpolates a string of its own builds it above the caller's.
// Records that would work on a builder that is not there raise the invalid-instruction
// exception.

namespace Mivra::Executor {

// A text longer than the state's StringSizeLimit raises the out-of-memory exception.
Next BeginStringBuilder(Activation& activation, const BareInstruction& record, int32_t pc);
Next AddToStringBuilder(Activation& activation, const StringBuilderInstruction& record, int32_t pc);
Next EndStringBuilder(Activation& activation, const ValueInstruction& record, int32_t pc);

template <> inline constexpr auto HandlerOf<Instruction::BeginStringBuilder> = SelfContained<&BeginStringBuilder>{};
// The text of a value comes from its type's text hook.
template <> inline constexpr auto HandlerOf<Instruction::AddToStringBuilder> = &AddToStringBuilder;
template <> inline constexpr auto HandlerOf<Instruction::EndStringBuilder> = &EndStringBuilder;

}  // namespace Mivra::Executor
