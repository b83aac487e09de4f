#pragma once

#include "engine/messages/MessageListener.hpp"

class MenuController;

// Drives a menu from the keyboard (message type 1): only keys that went down this frame act,
// and only while the menu is active. The shown sub-screen takes the keys first.
class MenuKeyboardListener : public MessageListener {
public:
    explicit MenuKeyboardListener(MenuController& controller) : controller(controller) {}

    void OnMessage(const Message* message) override;

private:
    MenuController& controller;
};
