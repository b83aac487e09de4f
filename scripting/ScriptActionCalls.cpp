/*
 * Runs the script callbacks of the action system and reads and writes script properties through
 * their "Get" and "Set" delegates. A property call finds the delegate field in the object that the
 * Any refers to, compares its signature, opens an EngineCall on the game's script state and then
 * moves the value through the call's frame. The values are copied as raw memory, so the signature
 * check has to come before the copy. Without a script state no call is made.
 */
#include "scripting/ScriptActionCalls.hpp"

#include "gameplay/actions/ActionSequence.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Field.hpp"
#include "script/types/Function.hpp"
#include "script/vm/Any.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/LiveObjects.hpp"
#include "scripting/EngineCall.hpp"
#include "scripting/ScriptSystem.hpp"
#include "scripting/bindings/GameBinding.hpp"

#include <cstring>

namespace {

using Mivra::Call;
using Mivra::Delegate;
using Mivra::Type;

// Asked anew for each call instead of being kept, since the script system may be gone by the next
// one.
Mivra::ExecutableState* GameState() { return ScriptSystem::Instance != nullptr ? ScriptSystem::Instance->GetState() : nullptr; }

// The script type of a run of count Reals.
Type* RealsType(int count) {
    // Callers must keep count within 1 to 4. A count of 5 would be checked as Real4 but copied as
    // 20 bytes, past the 16 bytes of four floats.
    switch (count) {
        case 1:
            return Mivra::Core::GetInstance().RealType;
        case 2:
            return Mivra::TypeId<Mivra::Real2>();
        case 3:
            return Mivra::TypeId<Mivra::Real3>();
        default:
            return Mivra::TypeId<Mivra::Real4>();
    }
}

// The delegate field of that name of the property object that the Any holds by handle; null
// when the Any holds no such object.
const Delegate* PropertyDelegate(const Mivra::Any& property, const char* name) {
    // Guards the cast below: the Any's data may be viewed as a Handle just when its stored type is
    // a handle type.
    if (!Type::IsHandleType(property.GetStoredType())) {
        return nullptr;
    }
    const auto* handle = static_cast<const Mivra::Handle*>(property.GetData());
    auto* object = static_cast<const unsigned char*>(handle->Dereference());
    const Mivra::BoundType* type = handle->GetStoredType();
    // The field is looked up by name in the object's own class, so different property classes work
    // as long as they have such a delegate field. An object that no longer resolves gives no
    // field.
    const Mivra::Field* field = object != nullptr ? type->GetInstanceField(Vorn::String(name)) : nullptr;
    if (field == nullptr || !Type::IsDelegateType(field->PropertyType)) {
        return nullptr;
    }
    // Points into the object itself, so it must be used while that object lives and not be stored.
    return reinterpret_cast<const Delegate*>(object + field->Offset);
}

// The delegate's function when it takes the parameter types given and returns the type given.
bool HasSignature(const Delegate& delegate, std::initializer_list<Type*> parameters, Type* result) {
    const Mivra::Function* function = delegate.CalledFunction;
    // A delegate without a function fails here. Comparing the parameter counts first keeps the
    // indexing in the loop below within bounds.
    if (function == nullptr || !Mivra::IsSame(function->FunctionType->Return, result) ||
        function->FunctionType->Parameters.Size() != parameters.size()) {
        return false;
    }
    uint32_t index = 0;
    for (Type* parameter : parameters) {
        // Types must be the same, not merely convertible: a setter that takes an Integer is
        // refused where a Real is asked for.
        if (!Mivra::IsSame(function->FunctionType->Parameters[index++]->ParameterType, parameter)) {
            return false;
        }
    }
    return true;
}

// Calls the property's getter when it returns the type; read(call) then reads its result.
// False when it was not called or raised.
template <typename ReadResult>
bool CallGetter(const Mivra::Any& property, Type* result, ReadResult read) {
    const Delegate* getter = PropertyDelegate(property, "Get");
    Mivra::ExecutableState* state = GameState();
    if (getter == nullptr || state == nullptr || !HasSignature(*getter, {}, result)) {
        return false;
    }
    EngineCall call(*getter, state);
    // After a getter that raised there is no result to read, so the caller's values stay
    // untouched.
    if (!call.Invoke()) {
        return false;
    }
    // Must run before the function returns, as the result lies in the frame of the local call.
    read(call);
    return true;
}

// Calls the property's setter when it takes the type; write(call) writes its argument.
template <typename WriteArgument>
void CallSetter(const Mivra::Any& property, Type* value, WriteArgument write) {
    const Delegate* setter = PropertyDelegate(property, "Set");
    Mivra::ExecutableState* state = GameState();
    if (setter == nullptr || state == nullptr || !HasSignature(*setter, {value}, Mivra::Core::GetVoidType())) {
        return;
    }
    EngineCall call(*setter, state);
    write(call);
    call.Invoke();
}

}  // namespace

void ScriptActionCalls::CallDelegate(const Delegate& callback) {
    Mivra::ExecutableState* state = GameState();
    if (state == nullptr || !HasSignature(callback, {}, Mivra::Core::GetVoidType())) {
        return;
    }
    EngineCall call(callback, state);
    call.Invoke();
}

void ScriptActionCalls::GetReals(const Mivra::Any& property, float* values, int count) {
    // Copies the result as count floats from the start of the frame; for 3 that is 12 bytes,
    // matching the Real3 that RealsType asked for.
    CallGetter(property, RealsType(count),
               [&](Call& call) { std::memcpy(values, call.GetFrameBase(), sizeof(float) * static_cast<size_t>(count)); });
}

int32_t ScriptActionCalls::GetInteger(const Mivra::Any& property) {
    // Stays 0 when the getter is missing, has another signature or raises, so callers cannot tell
    // that from a real 0.
    int32_t value = 0;
    CallGetter(property, Mivra::Core::GetInstance().IntegerType, [&](Call& call) { value = call.Get<int32_t>(Call::ReturnIndex); });
    return value;
}

void ScriptActionCalls::SetReals(const Mivra::Any& property, const float* values, int count) {
    CallSetter(property, RealsType(count), [&](Call& call) {
        const uint32_t size = sizeof(float) * static_cast<uint32_t>(count);
        // Asks for room for the whole argument and fills it at once: 2 floats take 8 bytes.
        std::memcpy(call.GetArgumentPointer(0, size, nullptr, 1, 1), values, size);
    });
}

void ScriptActionCalls::SetInteger(const Mivra::Any& property, int32_t value) {
    CallSetter(property, Mivra::Core::GetInstance().IntegerType, [&](Call& call) { call.Set(0, value); });
}

ActionSequence* ScriptActionCalls::GetSequence(const Mivra::Any& property) {
    // A getter may give a sequence that nothing else holds, which then goes with the call.
    Mivra::LiveReference<ActionSequence> sequence;
    // The live reference is set while the call still exists. If the sequence goes with the call,
    // Get below gives null instead of a dangling pointer.
    CallGetter(property, Mivra::TypeId<ActionSequence>(), [&](Call& call) { sequence = call.Get<ActionSequence*>(Call::ReturnIndex); });
    return sequence.Get();
}

ActionSequence* ScriptActionCalls::SetNewSequence(const Mivra::Any& property) {
    Mivra::ExecutableState* state = GameState();
    if (state == nullptr) {
        return nullptr;
    }
    Mivra::ExceptionReport report;
    // The final 0 leaves the sequence to reference counting, unlike the 1 that ScriptComponents
    // passes for its components. It therefore lasts just as long as something, normally the
    // property, holds it.
    const Mivra::Handle sequence = state->AllocateDefaultConstructedHeapObject(Mivra::TypeId<ActionSequence>(), report, 0);
    if (sequence.IsNull()) {
        return nullptr;
    }
    CallSetter(property, Mivra::TypeId<ActionSequence>(), [&](Call& call) { call.SetHandle(0, sequence); });
    // Reads the property back instead of returning the new object, because the setter may have
    // been refused, may have raised or may have stored something else.
    return GetSequence(property);
}

bool ScriptActionCalls::HoldsProperty(const Mivra::Any& property, Type* value) {
    // Checks both directions without running either function, so it has no effect on the script
    // object.
    const Delegate* getter = PropertyDelegate(property, "Get");
    const Delegate* setter = PropertyDelegate(property, "Set");
    return getter != nullptr && setter != nullptr && HasSignature(*getter, {}, value) &&
           HasSignature(*setter, {value}, Mivra::Core::GetVoidType());
}

bool ScriptActionCalls::HoldsCallback(const Mivra::Any& callback) {
    // The type test must stay first, since the cast after it is valid for delegate types alone.
    return Type::IsDelegateType(callback.GetStoredType()) &&
           HasSignature(*static_cast<const Delegate*>(callback.GetData()), {}, Mivra::Core::GetVoidType());
}
