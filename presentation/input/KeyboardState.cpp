/*
 * Reads every key's state once per Update and compares it with the reading before to tell held,
 * pressed and released keys apart. The queries and the messages both work from the same two
 * arrays, so they agree until the next Update.
 */
#include "presentation/input/KeyboardState.hpp"

#include "engine/messages/MessageDispatcher.hpp"
#include "platform/input/Keyboard.hpp"
#include "presentation/input/KeyboardMessage.hpp"

namespace {

bool IsKey(int key) { return key >= 0 && key < KeyboardState::KeyCount; }

}  // namespace

// A key still physically down after this counts as triggered at the next Update.
void KeyboardState::Clear() {
    previous.fill(0);
    current.fill(0);
}

void KeyboardState::Update(float dt) {
    Poll();
    SendMessages(dt);
}

bool KeyboardState::IsKeyDown(int key) const { return IsKey(key) && current[key] != 0; }

bool KeyboardState::IsKeyTriggered(int key) const { return IsKey(key) && current[key] != 0 && previous[key] == 0; }

bool KeyboardState::IsKeyReleased(int key) const { return IsKey(key) && current[key] == 0 && previous[key] != 0; }

bool KeyboardState::IsAnyKeyTriggered() const {
    for (int key = 0; key < KeyCount; ++key) {
        if (IsKeyTriggered(key)) {
            return true;
        }
    }
    return false;
}

void KeyboardState::Poll() {
    for (int key = 0; key < KeyCount; ++key) {
        previous[key] = current[key];
        // Only the down bit counts; the cast keeps a negative return value from sign-extending
        // into higher bits.
        current[key] = (static_cast<uint16_t>(Platform::GetAsyncKeyState(key)) & Platform::AsyncKeyDownBit) != 0 ? 1 : 0;
    }
}

void KeyboardState::SendMessages(float dt) const {
    if (MessageDispatcher::Instance == nullptr) {
        return;
    }
    KeyboardMessage message;
    message.frameTime = dt;
    for (int key = 0; key < KeyCount; ++key) {
        if (current[key] != 0) {
            // For example, previous 0 and current 1 give KeyTriggered, 1 and 1 give KeyHeld.
            message.state = previous[key] != 0 ? KeyHeld : KeyTriggered;
        } else if (previous[key] != 0) {
            message.state = KeyReleased;
        } else {
            continue;
        }
        message.virtualKey = key;
        MessageDispatcher::Instance->Send(&message);
    }
}
