#pragma once

#include "gameplay/components/PlayerInputListener.hpp"

#include <cstdint>

struct GamepadMessage;

// Turns the gamepad messages of one pad into player actions: the left stick and the d-pad
// steer the run, A jumps, B slides, the right trigger fires (aimed along the stick when it is
// pushed), X interacts, the right shoulder throws the head, Back leaves the game and Start
// pauses it.
class PlayerControllerListener : public PlayerInputListener {
public:
    PlayerControllerListener(IEntity* owner, PlayerController* player, int controllerNumber)
        : PlayerInputListener(owner, player), controllerNumber(controllerNumber) {}

    void OnMessage(const Message* message) override;

    int GetControllerNumber() const { return controllerNumber; }
    void SetControllerNumber(int number) { controllerNumber = number; }

private:
    // Whether the message is for this player now.
    bool Accepts(const GamepadMessage& message) const;
    void Steer(const GamepadMessage& message) const;
    void HandleButton(const GamepadMessage& message) const;
    // Back: the player leaves and its body bursts.
    void Leave() const;

    int32_t controllerNumber;  // the pad, 0-3, whose messages this listener takes
};
