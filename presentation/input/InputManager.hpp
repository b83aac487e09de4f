#pragma once

#include "engine/app/ISystem.hpp"
#include "engine/objects/Vec2.hpp"

#include <memory>
#include <string>

class GamepadState;
class KeyboardState;

// The engine system "Input", first in the update order and updated also while the game is
// paused. Each frame it reads the keyboard, the mouse buttons and up to four pads, keeps this
// frame's and the previous frame's state, sends gamepad and keyboard messages for every change
// and every held input, and answers queries about them. Keys are Windows virtual-key numbers;
// pads are 0-3, buttons 0-13 (GamepadButton), sticks and triggers 0 (left) and 1 (right).
class InputManager : public ISystem {
public:
    // The input system while one exists; the script bindings reach it here.
    static InputManager* Instance;

    InputManager();
    ~InputManager() override;

    // False when the keyboard or pad part could not be made.
    bool Initialize() override;
    void Update(float dt) override;
    // Frees the keyboard and pad parts.
    void Shutdown() override;

    // Recording and playback of the pads for the level levelName, when the settings ask for it.
    void StartPlayback(const std::string& levelName);
    void StartRecording(const std::string& levelName);
    void StopPlayback();
    void StopRecording();
    // Switches the random-button test of pad 0 on or off.
    void ToggleRandomInput();

    bool IsKeyDown(int key) const;
    // Down now and up in the previous frame.
    bool IsKeyTriggered(int key) const;
    // Up now and down in the previous frame.
    bool IsKeyReleased(int key) const;
    bool IsAnyKeyTriggered() const;
    bool IsButtonDown(int pad, int button) const;
    bool IsButtonTriggered(int pad, int button) const;
    bool IsButtonReleased(int pad, int button) const;
    // The pad has answered since the program started.
    bool IsControllerActive(int pad) const;
    bool IsStickDown(int pad, int stick) const;
    bool IsStickTriggered(int pad, int stick) const;
    bool IsStickReleased(int pad, int stick) const;
    bool IsTriggerDown(int pad, int trigger) const;
    bool IsTriggerTriggered(int pad, int trigger) const;
    bool IsTriggerReleased(int pad, int trigger) const;
    // The left stick for stick 0, the right stick for any other, each axis -1 to 1.
    Vec2 GetStickPosition(int pad, int stick) const;

    // The paused flag as it was at the start of this frame's input update.
    bool pausedAtUpdate = false;

private:
    std::unique_ptr<GamepadState> gamepads;
    std::unique_ptr<KeyboardState> keyboard;
    // Seconds since the pads were last scanned for new ones.
    float rescanTimer = 0.0f;
};
