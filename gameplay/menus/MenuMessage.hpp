#pragma once

#include "engine/messages/Message.hpp"

class IEntity;

// A message between the menus and the rest of the game; it is delivered also while paused.
struct MenuMessage : Message {
    // What the message asks of the menus.
    enum Subtype : int32_t { RegisterButton = 0, Open = 1, Close = 2, MoveTo = 3 };

    explicit MenuMessage(IEntity* entity = nullptr) : Message{MenuMessageType}, entity(entity) {}

    IEntity* entity;  // the button object for RegisterButton, null otherwise
    int32_t subtype = RegisterButton;
    // The position for MoveTo (the main camera's position), otherwise 0.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
