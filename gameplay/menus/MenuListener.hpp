#pragma once

#include "engine/messages/MessageListener.hpp"

class MenuController;

// Carries menu messages (type 8) out on a menu: registering a button, opening, closing, and
// moving it to a position. Every menu of the level receives every menu message.
class MenuListener : public MessageListener {
public:
    explicit MenuListener(MenuController& controller) : controller(controller) {}

    void OnMessage(const Message* message) override;

private:
    MenuController& controller;
};
