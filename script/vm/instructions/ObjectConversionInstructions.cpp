#include "script/vm/instructions/ObjectConversionInstructions.hpp"

#include "script/compiler/operators/OperatorTables.hpp"
#include "script/library/StringRange.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/ExceptionReport.hpp"

namespace Mivra::Executor {

namespace {

// Registers the slot, which holds a value of the type, by the kind of value it is.
void TrackValue(CallFrame* frame, Type* type, unsigned char* slot) {
    if (!type->IsNotValueType()) return;
    if (Type::IsHandleType(type))
        frame->TrackHandle(reinterpret_cast<Handle*>(slot));
    else if (Type::IsDelegateType(type))
        frame->TrackDelegate(reinterpret_cast<Delegate*>(slot));
    else if (Type::IsAnyType(type))
        frame->TrackAny(reinterpret_cast<Any*>(slot));
}

}  // namespace

// A null String gives a null handle, not an empty range. The range object is made in place on
// the heap; it covers the whole text and holds a reference to it, so that the text outlives the
// String handle it came from. A full heap leaves the result null, as for "new".
Next ConvertStringToStringRange(Activation& activation, const UnaryInstruction& record, int32_t pc) {
    const unsigned char* slot = Resolve(activation, record.Value);
    if (slot == nullptr) return Leave;
    const auto* text = static_cast<const Vorn::String*>(reinterpret_cast<const Handle*>(slot)->Dereference());
    Handle* result = PlaceHandle(activation, record.ResultLocal, Handle());
    if (text != nullptr) {
        *result = activation.State->AllocateHeapObject(Core::GetInstance().StringRangeType, *activation.Report, 0);
        if (activation.Report->HasPendingException()) return Leave;
        if (void* object = result->Dereference())
            new (object) StringRange{text->Data(), text->Data() + text->Size(), *text};
    }
    return pc + sizeof(record);
}

// Only a conversion that needs no instruction is made: the same type, a handle to one of its
// base classes, and the other conversions that keep a value's bits. A value of the Null type
// becomes a null delegate, whose layout is not a handle's.
Next ConvertFromAny(Activation& activation, const ConversionInstruction& record, int32_t pc) {
    const unsigned char* slot = Resolve(activation, record.Value);
    if (slot == nullptr) return Leave;
    const auto& any = *reinterpret_cast<const Any*>(slot);
    Type* stored = any.StoredType;
    Type* target = record.ConversionType;
    if (stored != nullptr) {
        CastOperatorInfo cast = OperatorTables::GetInstance().GetCastOperator(stored, target);
        if (cast.IsValid && !cast.RequiresCode) {
            unsigned char* result = activation.FrameBase + record.ResultLocal;
            if (cast.Kind == CastKind::NullToDelegate)
                target->DefaultConstructValue(result);
            else
                stored->CopyConstructValue(result, any.GetData());
            TrackValue(activation.Frame, target, result);
            return pc + sizeof(record);
        }
    }
    // An empty Any names "<empty>" as its value and as its type.
    Vorn::String value = any.ToString();
    Vorn::String storedName = stored != nullptr ? stored->GetTypeName() : value;
    Vorn::String targetName = target->GetTypeName();
    activation.State->ThrowException(
        *activation.Report, Vorn::String::Format("The 'any' value '%s' of type '%s' cannot be converted to a '%s'. The "
                                                 "type must match exactly or be directly convertable",
                                                 value.Data(), storedName.Data(), targetName.Data()));
    return Leave;
}

}  // namespace Mivra::Executor
