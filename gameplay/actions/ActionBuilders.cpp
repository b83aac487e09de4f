// The builders of Action: each makes one definition and adds it to a sequence or a group.

#include "engine/objects/IEntity.hpp"
#include "gameplay/actions/Action.hpp"
#include "gameplay/actions/ActionGroup.hpp"
#include "gameplay/actions/ActionScriptCalls.hpp"
#include "gameplay/actions/ActionSequence.hpp"
#include "script/types/Type.hpp"

#include <initializer_list>

// Pointer tweens pass the address of x, and Action then indexes from it up to target[2] or
// target[3], so padding or an extra member would break them. Vec2 has no pointer tween and needs
// no check.
static_assert(sizeof(Vec3) == 3 * sizeof(float) && sizeof(Vec4) == 4 * sizeof(float), "tweens write vectors as float runs");

namespace {

// Adds the definition to a sequence or a group; a null target drops it.
template <typename Target>
void AddTo(Target* target, std::shared_ptr<ActionProperty> definition) {
    // Only the target is tested. A null definition must not get this far, because starting it
    // would dereference it.
    if (target != nullptr) {
        target->Add(std::move(definition));
    }
}

std::shared_ptr<ActionProperty> MakeDelay(float seconds) {
    auto definition = std::make_shared<ActionProperty>(ActionKind::Delay);
    definition->Duration = seconds;
    return definition;
}

std::shared_ptr<ActionProperty> MakeTween(ActionKind kind, std::initializer_list<float> end, float duration, int ease) {
    auto definition = std::make_shared<ActionProperty>(kind);
    // The list must hold ValueSize(kind) values, four at most, as End has four slots. Unused slots
    // stay 0 and play no part in the tween.
    std::copy(end.begin(), end.end(), definition->End.begin());
    definition->Duration = duration;
    definition->Ease = ease;
    return definition;
}

std::shared_ptr<ActionProperty> MakePointerTween(ActionKind kind, float* target, std::initializer_list<float> end, float duration, int ease) {
    std::shared_ptr<ActionProperty> definition = MakeTween(kind, end, duration, ease);
    // Only the address is kept. The start value is read through it when the step starts, so an
    // earlier step in a sequence can still change where this one begins.
    definition->Target = target;
    return definition;
}

std::shared_ptr<ActionProperty> MakePropertyTween(ActionKind kind, const Mivra::Any& property, std::initializer_list<float> end, float duration, int ease) {
    std::shared_ptr<ActionProperty> definition = MakeTween(kind, end, duration, ease);
    definition->Property = property;
    return definition;
}

std::shared_ptr<ActionProperty> MakeIntegerTween(const Mivra::Any& property, int32_t end, float duration, int ease) {
    // The float end feeds the curve, while IntegerEnd is compared against and finally set. An end
    // of 16777217 becomes 16777216 as a float, so without the integer the property would stop one
    // short.
    std::shared_ptr<ActionProperty> definition = MakePropertyTween(ActionKind::PropertyInteger, property, {static_cast<float>(end)}, duration, ease);
    definition->IntegerEnd = end;
    return definition;
}

// Null when the Any holds no delegate.
std::shared_ptr<ActionProperty> MakeCall(const Mivra::Any& callback) {
    // The test must come before the cast below: reading another stored type as a Delegate would be
    // undefined behaviour.
    if (!Mivra::Type::IsDelegateType(callback.GetStoredType())) {
        return nullptr;
    }
    auto definition = std::make_shared<ActionProperty>(ActionKind::Call);
    definition->Callback = *static_cast<const Mivra::Delegate*>(callback.GetData());
    return definition;
}

}  // namespace

ActionSequence* Action::GetSequence(EntityActionSlot& slot) {
    // The steps that components build point into their object, so they go only into the
    // object's own sequence, which goes with the object: never into a sequence that a script set
    // in its place, which may outlive the object. The object advances its own sequence again.
    auto* own = static_cast<ActionSequence*>(slot.GetOwned());
    if (own == nullptr) {
        slot.Own(std::make_unique<ActionSequence>());
        return static_cast<ActionSequence*>(slot.GetOwned());
    }
    slot.Use(own);
    // Clear also marks the sequence idle, so the next Add starts at once in place of the current
    // step. While ClearActions is false Clear does nothing, and steps added to a running sequence
    // queue behind the old ones.
    own->Clear();
    return own;
}

void Action::Delay(ActionSequence* sequence, float seconds) { AddTo(sequence, MakeDelay(seconds)); }
// In a group a delay runs beside the other steps and sets a minimum time for the whole group,
// whereas in a sequence it holds back the steps behind it.
void Action::Delay(ActionGroup* group, float seconds) { AddTo(group, MakeDelay(seconds)); }

ActionGroup* Action::Group(ActionSequence* sequence) {
    if (sequence == nullptr) {
        return nullptr;
    }
    // On an idle sequence this Add starts the delay and marks the sequence running, so the Add
    // below queues the group. Without it the group would start empty, and the steps the caller
    // adds would miss that run.
    sequence->Add(MakeDelay(0.0f));
    auto group = std::make_shared<ActionGroup>();
    auto definition = std::make_shared<ActionProperty>(ActionKind::Group);
    definition->Group = group;
    sequence->Add(std::move(definition));
    // The pointer does not own the group. The definition held by the sequence does, so the pointer
    // is good only while something holds that definition or the group.
    return group.get();
}

void Action::PointerProperty(ActionGroup* group, float* target, float end, float duration, int ease) {
    AddTo(group, MakePointerTween(ActionKind::PointerReal, target, {end}, duration, ease));
}
void Action::PointerProperty(ActionGroup* group, Vec3* target, Vec3 end, float duration, int ease) {
    AddTo(group, MakePointerTween(ActionKind::PointerReal3, &target->x, {end.x, end.y, end.z}, duration, ease));
}
void Action::PointerProperty(ActionSequence* sequence, float* target, float end, float duration, int ease) {
    AddTo(sequence, MakePointerTween(ActionKind::PointerReal, target, {end}, duration, ease));
}
void Action::PointerProperty(ActionSequence* sequence, Vec3* target, Vec3 end, float duration, int ease) {
    AddTo(sequence, MakePointerTween(ActionKind::PointerReal3, &target->x, {end.x, end.y, end.z}, duration, ease));
}
void Action::PointerProperty(ActionSequence* sequence, Vec4* target, Vec4 end, float duration, int ease) {
    AddTo(sequence, MakePointerTween(ActionKind::PointerReal4, &target->x, {end.x, end.y, end.z, end.w}, duration, ease));
}

ActionSequence* Action::Sequence(IEntity* entity) {
    // A null result can go straight to the builders, which drop steps meant for a null sequence.
    return entity != nullptr && !entity->RefusesWhileDestroyed("Action.Sequence") ? GetSequence(entity->Actions) : nullptr;
}

ActionSequence* Action::Sequence(const Mivra::Any& property) {
    ActionScriptCalls* calls = ActionScriptCalls::Installed();
    if (calls == nullptr) {
        return nullptr;
    }
    if (ActionSequence* sequence = calls->GetSequence(property)) {
        sequence->Clear();
        return sequence;
    }
    return calls->SetNewSequence(property);
}

void Action::Call(ActionSequence* sequence, const Mivra::Any& callback) {
    if (auto definition = MakeCall(callback)) {
        AddTo(sequence, std::move(definition));
    }
}
void Action::Call(ActionGroup* group, const Mivra::Any& callback) {
    if (auto definition = MakeCall(callback)) {
        AddTo(group, std::move(definition));
    }
}

// The C++ type of end picks the kind: an int32_t 5 goes through GetInteger and SetInteger in whole
// numbers, while 5.0f goes through GetReals and SetReals. Callers pass the type that the property
// has.
void Action::Property(ActionSequence* sequence, const Mivra::Any& property, int32_t end, float duration, int ease) {
    AddTo(sequence, MakeIntegerTween(property, end, duration, ease));
}
void Action::Property(ActionSequence* sequence, const Mivra::Any& property, float end, float duration, int ease) {
    AddTo(sequence, MakePropertyTween(ActionKind::PropertyReal, property, {end}, duration, ease));
}
void Action::Property(ActionSequence* sequence, const Mivra::Any& property, Vec2 end, float duration, int ease) {
    AddTo(sequence, MakePropertyTween(ActionKind::PropertyReal2, property, {end.x, end.y}, duration, ease));
}
void Action::Property(ActionSequence* sequence, const Mivra::Any& property, Vec3 end, float duration, int ease) {
    AddTo(sequence, MakePropertyTween(ActionKind::PropertyReal3, property, {end.x, end.y, end.z}, duration, ease));
}
void Action::Property(ActionSequence* sequence, const Mivra::Any& property, Vec4 end, float duration, int ease) {
    AddTo(sequence, MakePropertyTween(ActionKind::PropertyReal4, property, {end.x, end.y, end.z, end.w}, duration, ease));
}
// Group members advance in the order added, so when two of them tween one property, the later one
// writes after the earlier one within an update.
void Action::Property(ActionGroup* group, const Mivra::Any& property, int32_t end, float duration, int ease) {
    AddTo(group, MakeIntegerTween(property, end, duration, ease));
}
void Action::Property(ActionGroup* group, const Mivra::Any& property, float end, float duration, int ease) {
    AddTo(group, MakePropertyTween(ActionKind::PropertyReal, property, {end}, duration, ease));
}
void Action::Property(ActionGroup* group, const Mivra::Any& property, Vec2 end, float duration, int ease) {
    AddTo(group, MakePropertyTween(ActionKind::PropertyReal2, property, {end.x, end.y}, duration, ease));
}
void Action::Property(ActionGroup* group, const Mivra::Any& property, Vec3 end, float duration, int ease) {
    AddTo(group, MakePropertyTween(ActionKind::PropertyReal3, property, {end.x, end.y, end.z}, duration, ease));
}
void Action::Property(ActionGroup* group, const Mivra::Any& property, Vec4 end, float duration, int ease) {
    AddTo(group, MakePropertyTween(ActionKind::PropertyReal4, property, {end.x, end.y, end.z, end.w}, duration, ease));
}
