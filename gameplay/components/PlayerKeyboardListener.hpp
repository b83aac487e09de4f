#pragma once

#include "gameplay/components/PlayerInputListener.hpp"

struct KeyboardMessage;

// Turns keyboard messages into player actions: the arrow keys or W, A, S and D steer the run,
// jump and slide, Space fires straight ahead and interacts, Enter interacts, E clicks and
// interacts, H throws the head. A left or right key let go during a pause is acted on at the
// first key message after it.
class PlayerKeyboardListener : public PlayerInputListener {
public:
    using PlayerInputListener::PlayerInputListener;

    void OnMessage(const Message* message) override;

private:
    void HandleKey(const KeyboardMessage& message);
    // Runs slower to the left or faster to the right while the key is down.
    void Steer(const KeyboardMessage& message, float velocityX, const float* speedModifier) const;
    void Slide(const KeyboardMessage& message) const;

    bool pendingStop = false;  // a left or right key came up while the game was paused
};
