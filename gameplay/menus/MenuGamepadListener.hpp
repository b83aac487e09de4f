#pragma once

#include "engine/messages/MessageListener.hpp"

class MenuController;

// Drives a menu from the pads (message type 0), while the menu is active: in a menu level
// always, in a gameplay level only while the game was paused at the input update. The shown
// sub-screen takes the buttons first.
class MenuGamepadListener : public MessageListener {
public:
    explicit MenuGamepadListener(MenuController& controller) : controller(controller) {}

    void OnMessage(const Message* message) override;

private:
    MenuController& controller;
};
