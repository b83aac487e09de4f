#pragma once

#include "engine/objects/Vec2.hpp"
#include "engine/objects/Vec3.hpp"
#include "engine/objects/Vec4.hpp"
#include "gameplay/actions/ActionProperty.hpp"
#include "gameplay/actions/SampleCurve.hpp"
#include "script/vm/Any.hpp"

#include <array>
#include <cstdint>
#include <memory>

class ActionGroup;
class ActionSequence;
class EntityActionSlot;
class IEntity;

// The running instance of a step: it runs one definition at a time, and each start replaces
// what it ran before. The static functions of the class are the builders through which engine
// code and scripts make steps and add them to a sequence or a group.
class Action {
public:
    using Values = std::array<float, 4>;

    // Starts the definition (see ActionKind): a Delay waits its duration; a Call step finishes
    // at once and then calls its callback; a Group step starts its group and finishes one
    // update after the group finished; a tween reads its start value now and moves to its end
    // value over its duration.
    void Start(const ActionProperty& definition);
    // Advances the running step by dt; nothing while it is not running.
    void Update(float dt);
    // Ends the running step where it stands, undone: a step whose script call is under way does
    // nothing more once the call returns.
    void Stop();

    bool IsDone() const { return done; }
    bool IsRunning() const { return running; }

    // Engine-facing builders.

    // The object's own sequence cleared, or a new one stored in the slot, which the object then
    // advances: so that a component's new steps replace whatever its object was doing.
    static ActionSequence* GetSequence(EntityActionSlot& slot);
    static void Delay(ActionSequence* sequence, float seconds);
    static void Delay(ActionGroup* group, float seconds);
    // Adds a Delay of 0 s and then a Group step of a new group, which it returns for the caller
    // to fill: the delay keeps an idle sequence from starting the group before it is filled.
    static ActionGroup* Group(ActionSequence* sequence);
    // Tweens of values in engine memory; the target must stay valid while the step can run.
    static void PointerProperty(ActionGroup* group, float* target, float end, float duration, int ease);
    static void PointerProperty(ActionGroup* group, Vec3* target, Vec3 end, float duration, int ease);
    static void PointerProperty(ActionSequence* sequence, float* target, float end, float duration, int ease);
    static void PointerProperty(ActionSequence* sequence, Vec3* target, Vec3 end, float duration, int ease);
    static void PointerProperty(ActionSequence* sequence, Vec4* target, Vec4 end, float duration, int ease);

    // Script-facing builders. A null entity, sequence or group does nothing (and gives null).

    // The entity's own sequence, as GetSequence on its slot; null for an entity being destroyed.
    static ActionSequence* Sequence(IEntity* entity);
    // The sequence that a property of type ActionSequence holds, cleared; when it holds none,
    // a new sequence set into the property. Null while no script calls are installed.
    static ActionSequence* Sequence(const Mivra::Any& property);
    // A Call step of the delegate that the Any holds; an Any that holds no delegate adds nothing.
    static void Call(ActionSequence* sequence, const Mivra::Any& callback);
    static void Call(ActionGroup* group, const Mivra::Any& callback);
    // Tweens of the script property whose property delegate the Any holds.
    static void Property(ActionSequence* sequence, const Mivra::Any& property, int32_t end, float duration, int ease);
    static void Property(ActionSequence* sequence, const Mivra::Any& property, float end, float duration, int ease);
    static void Property(ActionSequence* sequence, const Mivra::Any& property, Vec2 end, float duration, int ease);
    static void Property(ActionSequence* sequence, const Mivra::Any& property, Vec3 end, float duration, int ease);
    static void Property(ActionSequence* sequence, const Mivra::Any& property, Vec4 end, float duration, int ease);
    static void Property(ActionGroup* group, const Mivra::Any& property, int32_t end, float duration, int ease);
    static void Property(ActionGroup* group, const Mivra::Any& property, float end, float duration, int ease);
    static void Property(ActionGroup* group, const Mivra::Any& property, Vec2 end, float duration, int ease);
    static void Property(ActionGroup* group, const Mivra::Any& property, Vec3 end, float duration, int ease);
    static void Property(ActionGroup* group, const Mivra::Any& property, Vec4 end, float duration, int ease);

private:
    void StepDelay(float dt);
    void StepGroup(float dt);
    void StepTween(float dt);
    // Writes an eased value through the target, or passes it to the property's setter (an
    // Integer truncated toward zero).
    void Store(const Values& values);
    // The same with the end value (an Integer's exact end).
    void StoreEnd();
    void Write(const Values& reals, int32_t integer);
    // The value differs from the end value, as the target or setter would receive them.
    bool DiffersFromEnd(const Values& values) const;

    ActionKind kind = ActionKind::Delay;
    // Pointer tweens: the first float of the value.
    float* target = nullptr;
    // Property tweens: the instance's own copy, which keeps the property's object alive while
    // the tween runs.
    Mivra::Any property;
    bool running = false;
    bool done = false;
    Values start{};
    Values end{};
    // Integer tweens: the exact end value.
    int32_t integerEnd = 0;
    // Group steps: the running group, kept alive while this step refers to it.
    std::shared_ptr<ActionGroup> group;
    float duration = 0.0f;
    float elapsed = 0.0f;
    SampleCurve curve;
    // Counts the starts and stops. A step that called script code compares it afterwards: when
    // that code started another step on this instance, or stopped it, the step is left alone.
    uint32_t starts = 0;
};
