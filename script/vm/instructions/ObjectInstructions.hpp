#pragma once

#include <new>

#include "script/types/BoundType.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/instructions/Activation.hpp"

// Objects and handles: "new" objects on the state's heap, "local" objects inside the frame, the
// "delete" statement, and handles to values that lie in a frame slot or inside another object.
// Every handle written into a result slot is registered in the executing frame's innermost
// scope, whose end releases it.

namespace Mivra::Executor {

Next NewObject(Activation& activation, const CreateInstruction& record, int32_t pc);
Next LocalObject(Activation& activation, const LocalObjectInstruction& record, int32_t pc);
Next DeleteObject(Activation& activation, const OperandInstruction& record, int32_t pc);

// Stores a copy of the handle (one more reference) in the frame slot and registers it.
inline Handle* PlaceHandle(const Activation& activation, int32_t resultLocal, const Handle& handle) {
    auto* result = new (activation.FrameBase + resultLocal) Handle(handle);
    activation.Frame->TrackHandle(result);
    return result;
}

// A Local operand gives a stack handle to the frame slot, which reads as null once the frame is
// gone; a Field operand gives a counted copy of the handle in the frame slot that names the
// object, moved on to the member. The containing handle is not dereferenced, so a null one gives
// a null handle. The record's type, always a value type, becomes the stored type.
inline Next ToHandle(Activation& activation, const ConversionInstruction& record, int32_t pc) {
    auto* type = static_cast<BoundType*>(static_cast<Type*>(record.ConversionType));
    const Operand& value = record.Value;
    if (value.Kind == OperandKind::Local) {
        Handle* result = PlaceHandle(activation, record.ResultLocal, Handle());
        activation.State->InitializeStackHandle(*result, *activation.Frame, value.Offset, type);
    } else if (value.Kind == OperandKind::Field) {
        const auto& object = *reinterpret_cast<const Handle*>(activation.FrameBase + value.Offset);
        Handle* result = PlaceHandle(activation, record.ResultLocal, object);
        result->Offset += value.FieldOffset;
        result->StoredType = type;
    } else {
        activation.Frame->ProgramCounter = pc;
        return RaiseInvalidInstruction(activation);
    }
    return pc + sizeof(record);
}

// Pre-constructors and destructors run script code.
template <> inline constexpr auto HandlerOf<Instruction::NewObject> = &NewObject;
template <> inline constexpr auto HandlerOf<Instruction::LocalObject> = &LocalObject;
template <> inline constexpr auto HandlerOf<Instruction::DeleteObject> = &DeleteObject;
template <> inline constexpr auto HandlerOf<Instruction::ToHandle> = SelfContained<&ToHandle>{};

}  // namespace Mivra::Executor
