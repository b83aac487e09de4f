// The script view of the action system: Action and ActionSequence (ActionGroup, ActionProperty
// and SampleCurve have no members).

#include "engine/objects/IEntity.hpp"
#include "gameplay/actions/Action.hpp"
#include "gameplay/actions/ActionSequence.hpp"
#include "scripting/bindings/GameBinding.hpp"

using Mivra::BindMethod;

void BindAction(Mivra::LibraryBuilder& builder, Mivra::BoundType* type) {
    using EntitySequence = ActionSequence* (*)(IEntity*);
    using PropertySequence = ActionSequence* (*)(const Mivra::Any&);
    using RealTween = void (*)(ActionSequence*, const Mivra::Any&, float, float, int);
    using SequenceDelay = void (*)(ActionSequence*, float);
    using SequenceCall = void (*)(ActionSequence*, const Mivra::Any&);
    BindMethod<static_cast<EntitySequence>(&Action::Sequence)>(builder, type, "Sequence");
    BindMethod<static_cast<PropertySequence>(&Action::Sequence)>(builder, type, "Sequence");
    BindMethod<static_cast<RealTween>(&Action::Property)>(builder, type, "Property");
    BindMethod<static_cast<SequenceDelay>(&Action::Delay)>(builder, type, "Delay");
    BindMethod<static_cast<SequenceCall>(&Action::Call)>(builder, type, "Call");
}

void BindActionSequence(Mivra::LibraryBuilder& builder, Mivra::BoundType* type) {
    Mivra::BindConstructor<ActionSequence>(builder, type);
    Mivra::BindDestructor<ActionSequence>(builder, type);
    BindMethod<&ActionSequence::Update>(builder, type, "Update");
    BindMethod<&ActionSequence::Pause>(builder, type, "Pause");
    Mivra::BindField<&ActionSequence::Looping>(builder, type, "Looping");
    Mivra::BindField<&ActionSequence::ClearActions>(builder, type, "ClearActions");
}
