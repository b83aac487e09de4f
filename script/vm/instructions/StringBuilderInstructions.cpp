#include "script/vm/instructions/StringBuilderInstructions.hpp"

#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/NativeTypes.hpp"
#include "script/types/Type.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/OutOfMemory.hpp"

namespace Mivra::Executor {

namespace {

// A text that would pass the builder's limit, or whose memory cannot be had, raises; the
// builder goes when the executor leaves.
Next RaiseOutOfMemory(Activation& activation) {
    activation.State->ThrowException(*activation.Report, Vorn::String(StringOutOfMemoryMessage));
    return Leave;
}

}  // namespace

Next BeginStringBuilder(Activation& activation, const BareInstruction& record, int32_t pc) {
    activation.State->StringBuilders.PushBack(Vorn::StringBuilder(
        Vorn::Memory::GetGlobalHeap(), Vorn::StringBuilder::DefaultPageSize, activation.State->StringSizeLimit));
    return pc + sizeof(record);
}

Next AddToStringBuilder(Activation& activation, const StringBuilderInstruction& record, int32_t pc) {
    const unsigned char* value = Resolve(activation, record.Value);
    if (value == nullptr) return Leave;
    Vorn::Array<Vorn::StringBuilder>& builders = activation.State->StringBuilders;
    if (builders.Size() == 0) return RaiseInvalidInstruction(activation);
    // The text of a String is the String itself: its bytes are appended as they are.
    Type* type = record.ValueType;
    if (type == Core::GetInstance().StringType)
        if (const auto* text = static_cast<const Vorn::String*>(reinterpret_cast<const Handle*>(value)->Dereference())) {
            if (!builders.Back()->Append(text->Data(), text->Size())) return RaiseOutOfMemory(activation);
            return pc + sizeof(record);
        }
    Vorn::String text = type->ValueToString(value);
    if (!builders.Back()->Append(text.Data(), text.Size())) return RaiseOutOfMemory(activation);
    return pc + sizeof(record);
}

// The result is a String handle, registered in the innermost scope, that holds the text.
Next EndStringBuilder(Activation& activation, const ValueInstruction& record, int32_t pc) {
    Vorn::Array<Vorn::StringBuilder>& builders = activation.State->StringBuilders;
    if (builders.Size() == 0) return RaiseInvalidInstruction(activation);
    Vorn::String text;
    if (!builders.Back()->TryToString(text)) return RaiseOutOfMemory(activation);
    builders.PopBack();
    void* result = activation.FrameBase + record.ResultLocal;
    Mivra::ToHandle(&text, result, activation.State);
    activation.Frame->TrackHandle(static_cast<Handle*>(result));
    return pc + sizeof(record);
}

}  // namespace Mivra::Executor
