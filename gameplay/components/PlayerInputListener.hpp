#pragma once

#include "engine/messages/MessageListener.hpp"

class IEntity;
class PlayerController;
class RigidBody;
class SpriteRenderer;
class Transform;

// What the player's pad and keyboard listeners share: the player they drive, its object's
// components, and the actions both trigger.
class PlayerInputListener : public MessageListener {
public:
    PlayerInputListener(IEntity* owner, PlayerController* player) : owner(owner), player(player) {}

    // Takes the body, renderer and transform of the player's object; the player calls it from
    // its Initialize.
    void CacheComponents();

protected:
    // A null message is reported in a message box with the text; true when there is no message.
    static bool IsMissing(const Message* message, const char* text);
    // Tells the triggers near the player that it interacted there, at the height it acts from.
    void Interact() const;
    // On the ground, lets the object's current sprite animate again.
    void Unpause() const;

    IEntity* owner;  // the player's object
    PlayerController* player;
    RigidBody* rigidBody = nullptr;
    SpriteRenderer* spriteRenderer = nullptr;
    Transform* transform = nullptr;
};
