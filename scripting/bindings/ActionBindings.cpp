// The script view of the action system: Action and ActionSequence (ActionGroup, ActionProperty
// and SampleCurve have no members).

#include "engine/objects/IEntity.hpp"
#include "gameplay/actions/Action.hpp"
#include "gameplay/actions/ActionGroup.hpp"
#include "gameplay/actions/ActionSequence.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/LiveObjects.hpp"
#include "script/vm/NativeTeardown.hpp"
#include "scripting/ScriptActionCalls.hpp"
#include "scripting/bindings/GameBinding.hpp"

using Mivra::Any;
using Mivra::BindMethod;
using Mivra::BoundType;
using Mivra::Call;
using Mivra::ExceptionReport;
using Mivra::LibraryBuilder;

namespace {

// The functions that take an any read it as what they need without asking what it holds, so
// each of them first checks it: the refusal is the message of the script exception raised in
// its place, or null when the any holds the right thing.
using Refusal = const char* (*)(const Any& value);

template <typename Value>
const char* RefuseOtherProperties(const Any& property) {
    return ScriptActionCalls::HoldsProperty(property, Mivra::Binding::ScriptTypeOf<Value>())
               ? nullptr
               : "Action.Property needs a property of the type of its end value";
}

const char* RefuseOtherThanSequenceProperty(const Any& property) {
    return ScriptActionCalls::HoldsProperty(property, Mivra::TypeId<ActionSequence>())
               ? nullptr
               : "Action.Sequence needs an entity or a property of type ActionSequence";
}

const char* RefuseOtherThanCallback(const Any& callback) {
    return ScriptActionCalls::HoldsCallback(callback) ? nullptr
                                                      : "Action.Call needs a delegate that takes no arguments and returns nothing";
}

template <auto Native, int32_t AnyIndex, Refusal Refuse>
void CheckedThunk(Call& call, ExceptionReport& report) {
    if (const char* message = Refuse(Mivra::Binding::ReadArgument<const Any&>(call, AnyIndex))) {
        call.GetState()->ThrowException(report, Vorn::String(message));
        return;
    }
    Mivra::Binding::Thunk<Native>(call, report);
}

// Binds the free function Native as the static function name, its argument AnyIndex checked
// first.
template <auto Native, int32_t AnyIndex, Refusal Refuse>
void BindChecked(LibraryBuilder& builder, BoundType* type, std::string_view name) {
    using Result = typename Mivra::Binding::NativeSignature<decltype(Native)>::Result;
    builder.AddBoundFunction(type, Mivra::Binding::MakeString(name), CheckedThunk<Native, AnyIndex, Refuse>,
                             Mivra::Binding::ParametersOf<decltype(Native)>(), Mivra::Binding::ScriptTypeOf<Result>(),
                             LibraryBuilder::StaticOption, Mivra::NativeVirtualInfo{});
}

template <typename Target, typename Value>
void BindProperty(LibraryBuilder& builder, BoundType* type) {
    using Tween = void (*)(Target*, const Any&, Value, float, int);
    BindChecked<static_cast<Tween>(&Action::Property), 1, RefuseOtherProperties<Value>>(builder, type, "Property");
}

template <typename Target>
void BindCall(LibraryBuilder& builder, BoundType* type) {
    using AddCall = void (*)(Target*, const Any&);
    BindChecked<static_cast<AddCall>(&Action::Call), 1, RefuseOtherThanCallback>(builder, type, "Call");
}

template <typename Target>
void BindDelay(LibraryBuilder& builder, BoundType* type) {
    BindMethod<static_cast<void (*)(Target*, float)>(&Action::Delay)>(builder, type, "Delay");
}

// A sequence is listed from its construction on; one that is not was never built (its
// constructor call failed) and has nothing to undo. Script objects that its steps held last wait
// for the deferred destructions: no script code runs while the sequence goes.
void DestroySequence(Call& call, ExceptionReport&) {
    const Mivra::NativeTeardown teardown;
    auto* sequence = call.Get<ActionSequence*>(Call::ThisIndex);
    if (Mivra::LiveObjects::SerialOf(sequence) != 0) sequence->~ActionSequence();
}

}  // namespace

void BindAction(LibraryBuilder& builder, BoundType* type) {
    using EntitySequence = ActionSequence* (*)(IEntity*);
    using PropertySequence = ActionSequence* (*)(const Any&);
    BindMethod<static_cast<EntitySequence>(&Action::Sequence)>(builder, type, "Sequence");
    BindChecked<static_cast<PropertySequence>(&Action::Sequence), 0, RefuseOtherThanSequenceProperty>(builder, type, "Sequence");
    BindMethod<&Action::Group>(builder, type, "Group");
    BindProperty<ActionSequence, int32_t>(builder, type);
    BindProperty<ActionSequence, float>(builder, type);
    BindProperty<ActionSequence, Vec2>(builder, type);
    BindProperty<ActionSequence, Vec3>(builder, type);
    BindProperty<ActionSequence, Vec4>(builder, type);
    BindDelay<ActionSequence>(builder, type);
    BindCall<ActionSequence>(builder, type);
    BindCall<ActionGroup>(builder, type);
    BindProperty<ActionGroup, int32_t>(builder, type);
    BindProperty<ActionGroup, float>(builder, type);
    BindProperty<ActionGroup, Vec2>(builder, type);
    BindProperty<ActionGroup, Vec3>(builder, type);
    BindProperty<ActionGroup, Vec4>(builder, type);
    BindDelay<ActionGroup>(builder, type);
}

void BindActionSequence(LibraryBuilder& builder, BoundType* type) {
    Mivra::BindConstructor<ActionSequence>(builder, type);
    builder.AddBoundDestructor(type, DestroySequence);
    BindMethod<&ActionSequence::Update>(builder, type, "Update");
    BindMethod<&ActionSequence::Pause>(builder, type, "Pause");
    Mivra::BindField<&ActionSequence::Looping>(builder, type, "Looping");
    Mivra::BindField<&ActionSequence::ClearActions>(builder, type, "ClearActions");
}
