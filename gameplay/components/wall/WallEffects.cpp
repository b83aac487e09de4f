/*
 * Rocks its owner around the z axis: Initialize stores the starting angle and queues the steps
 * once, and the owner's looping action sequence does the moving from then on.
 */
#include "gameplay/components/wall/WallEffects.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/actions/Action.hpp"
#include "gameplay/actions/ActionSequence.hpp"

namespace {

constexpr int SwingEase = 2;  // quadratic in-out

}  // namespace

WallEffects::WallEffects(IEntity* owner, const Swing& swing) : IComponent(ComponentType::WallEffects, owner, "component", true), swing(swing) {}

bool WallEffects::Initialize() {
    baseAngle = GetOwner()->GetTransform()->Rotation.z;
    StartSwing();
    return true;
}

// The targets are absolute angles: with base 0, swing 10 and extra swing 5 they are 10, -15 and
// 15. No pause follows the last step, so the loop goes straight from 15 back to 10.
void WallEffects::StartSwing() {
    ActionSequence* sequence = Action::GetSequence(GetOwner()->Actions);
    sequence->ClearActions = false;
    sequence->Looping = true;
    float* angle = &GetOwner()->GetTransform()->Rotation.z;
    const float outerSwing = swing.swing + swing.extraSwing;
    Action::PointerProperty(sequence, angle, baseAngle + swing.swing, swing.duration, SwingEase);
    Action::Delay(sequence, swing.pause);
    Action::PointerProperty(sequence, angle, baseAngle - outerSwing, swing.duration, SwingEase);
    Action::Delay(sequence, swing.pause);
    Action::PointerProperty(sequence, angle, baseAngle + outerSwing, swing.duration, SwingEase);
}
