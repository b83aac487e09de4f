#pragma once

#include <new>

#include "script/types/Type.hpp"
#include "script/vm/Any.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/instructions/Activation.hpp"
#include "script/vm/instructions/ObjectInstructions.hpp"

// The conversions that are not numeric, opcodes 401 to 405: a String into a StringRange object,
// the "as" downcast of a handle, which gives null on a mismatch, and values into and out of an
// Any. Each result is registered in the executing frame's innermost scope by the kind of value
// it is, so no conversion leaves a reference behind when its scope ends.

namespace Mivra::Executor {

Next ConvertStringToStringRange(Activation& activation, const UnaryInstruction& record, int32_t pc);
Next ConvertFromAny(Activation& activation, const ConversionInstruction& record, int32_t pc);

// The object's own type stays the stored type of the copy.
inline Next ConvertDowncast(Activation& activation, const ConversionInstruction& record, int32_t pc) {
    const unsigned char* slot = Resolve(activation, record.Value);
    if (slot == nullptr) return Leave;
    const auto& source = *reinterpret_cast<const Handle*>(slot);
    bool isTarget = !source.IsNull() && Type::IsDerivedOrSame(source.StoredType, record.ConversionType);
    PlaceHandle(activation, record.ResultLocal, isTarget ? source : Handle());
    return pc + sizeof(record);
}

// The Any's type is the record's, the value's static type.
inline Next ConvertToAny(Activation& activation, const ConversionInstruction& record, int32_t pc) {
    const unsigned char* value = Resolve(activation, record.Value);
    if (value == nullptr) return Leave;
    auto* result = new (activation.FrameBase + record.ResultLocal) Any(value, record.ConversionType);
    activation.Frame->TrackAny(result);
    return pc + sizeof(record);
}

// Reserved for member access on an Any; the compiler never emits it.
inline Next AnyDynamicMemberGet(Activation&, const ConversionInstruction& record, int32_t pc) {
    return pc + sizeof(record);
}

// The range object is allocated on the heap.
template <> inline constexpr auto HandlerOf<Instruction::ConvertStringToStringRangeExtended> = &ConvertStringToStringRange;
template <> inline constexpr auto HandlerOf<Instruction::ConvertDowncast> = SelfContained<&ConvertDowncast>{};
template <> inline constexpr auto HandlerOf<Instruction::ConvertToAny> = SelfContained<&ConvertToAny>{};
template <> inline constexpr auto HandlerOf<Instruction::ConvertFromAny> = &ConvertFromAny;
template <> inline constexpr auto HandlerOf<Instruction::AnyDynamicMemberGet> = SelfContained<&AnyDynamicMemberGet>{};

}  // namespace Mivra::Executor
