/*
 * Turns the first touch by a runner or a head into a fixed series of messages: three to the wall,
 * then one destroy message. The triggered flag makes this happen once.
 */
#include "gameplay/components/wall/WallTriggerComp.hpp"

#include "engine/objects/ComponentType.hpp"
#include "gameplay/components/mechanisms/DestroyMessage.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "gameplay/components/wall/WallMessage.hpp"

WallTriggerComp::WallTriggerComp(IEntity* owner)
    : IComponent(ComponentType::WallTriggerComp, owner, "component", true), CollisionDelegate(owner) {}

bool WallTriggerComp::Initialize() {
    Register();
    return true;
}

void WallTriggerComp::OnCollision(IEntity* other) {
    const bool runnerOrHead = other->GetComponent(ComponentType::PlayerController) != nullptr ||
                              other->GetComponent(ComponentType::HeadController) != nullptr;
    // Without a dispatcher the touch is not used up: triggered stays false, so a later touch can
    // still start the wall.
    if (triggered || !runnerOrHead || MessageDispatcher::Instance == nullptr) {
        return;
    }
    MessageDispatcher& dispatcher = *MessageDispatcher::Instance;
    const WallMessage start(WallMessage::Start);
    dispatcher.Send(&start);
    WallMessage reserveClaw(WallMessage::ReserveClaw);
    reserveClaw.entity = GetOwner();
    dispatcher.Send(&reserveClaw);
    WallMessage delay(WallMessage::SetStartDelay);
    delay.value = StartDelay;
    dispatcher.Send(&delay);
    // Set before the destroy message goes out, so that a touch reported while it is being handled
    // sends nothing again.
    triggered = true;
    const DestroyMessage destroy;
    dispatcher.Send(&destroy);
}
