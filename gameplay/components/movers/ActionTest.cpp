/*
 * Plays a fixed chain of tweens on one object. Initialize queues them to write into the
 * component's own position and scale; Update advances the object's sequence and then copies both
 * values into the transform, so any other change to the object's translation or scale is
 * overwritten.
 */
#include "gameplay/components/movers/ActionTest.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/actions/Action.hpp"
#include "gameplay/actions/ActionSequence.hpp"

namespace {

// Eases of the three steps: quadratic, cubic and quintic in-out.
constexpr int FirstEase = 2;
constexpr int GroupEase = 5;
constexpr int LastEase = 11;

}  // namespace

ActionTest::ActionTest(IEntity* owner) : IComponent(ComponentType::ActionTest, owner, "component", true) {}

bool ActionTest::Initialize() {
    Transform& transform = *GetOwner()->GetTransform();
    position = transform.Translation;
    scale = transform.Scale;
    // Every step is measured from this start, not from the end of the step before: from x 10 the
    // object goes to 4, then 6, and ends at 12.
    const Vec3 start = position;
    ActionSequence* sequence = Action::GetSequence(GetOwner()->Actions);
    Action::PointerProperty(sequence, &position, {start.x - 6.0f, start.y + 5.0f, start.z}, 1.0f, FirstEase);
    ActionGroup* group = Action::Group(sequence);
    Action::PointerProperty(group, &position, {start.x - 4.0f, start.y - 3.0f, start.z}, 2.0f, GroupEase);
    Action::PointerProperty(group, &scale, {2.0f, 1.0f, 1.0f}, 2.0f, GroupEase);
    Action::PointerProperty(sequence, &position, {start.x + 2.0f, start.y + 2.0f, start.z}, 1.0f, LastEase);
    return true;
}

void ActionTest::Update(float dt) {
    if (GetOwner()->Actions != nullptr) {
        GetOwner()->Actions->Update(dt);
    }
    Transform& transform = *GetOwner()->GetTransform();
    transform.SetTranslation(position);
    transform.SetScale(scale);
}
