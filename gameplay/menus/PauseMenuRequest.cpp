/*
 * Moves the pause menu to the camera before opening it, so that it is in place when its buttons
 * show.
 */
#include "gameplay/menus/PauseMenuRequest.hpp"

#include "gameplay/menus/MenuMessage.hpp"
#include "engine/messages/MessageDispatcher.hpp"

void RequestPauseMenu(const Vec3& cameraPosition) {
    if (MessageDispatcher::Instance == nullptr) {
        return;
    }
    MenuMessage moveTo;
    moveTo.subtype = MenuMessage::MoveTo;
    moveTo.x = cameraPosition.x;
    moveTo.y = cameraPosition.y;
    moveTo.z = cameraPosition.z;
    // The message is a local variable, so a listener must not keep its address.
    MessageDispatcher::Instance->Send(&moveTo);
    MenuMessage open;
    open.subtype = MenuMessage::Open;
    MessageDispatcher::Instance->Send(&open);
}
