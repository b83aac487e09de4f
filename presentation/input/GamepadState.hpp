#pragma once

#include "engine/objects/Vec2.hpp"
#include "platform/input/XInput.hpp"
#include "presentation/input/GamepadMessage.hpp"
#include "presentation/input/InputPlayback.hpp"
#include "presentation/input/InputRecord.hpp"

#include <array>
#include <cstdint>
#include <string>

// Up to four pads, this frame and the one before: their buttons, sticks with the dead zones
// applied, and triggers; the gamepad messages that tell their changes; the recording and
// playback of pad 0; and the random-button test, which drives pad 0 by itself.
class GamepadState {
public:
    static constexpr uint32_t PadCount = Platform::XUSER_MAX_COUNT;

    // Finds the recording switches, enables the pads and looks for connected ones.
    bool Initialize();
    // Keeps the previous frame, reads the pads (or the random test, or the recording), applies
    // the dead zones and sends this frame's messages.
    void Update(float dt);
    // Marks every pad that answers as connected; while playing back or testing only pad 0,
    // which then needs no pad attached. A pad stays marked once marked.
    void ScanControllers();

    // The recording file of levelName, played back or recorded while its switch is on.
    void StartPlayback(const std::string& levelName);
    void StartRecording(const std::string& levelName);
    void StopPlayback();
    void StopRecording();
    void ToggleRandomTest() { randomTestEnabled = !randomTestEnabled; }

    // The queries hold for pads 0-3, buttons 0-13 and sticks or triggers 0 (left) and 1
    // (right); for any other number they are false. A pad that is not connected reads as its
    // last state.
    bool IsButtonDown(int pad, int button) const;
    bool IsButtonTriggered(int pad, int button) const;
    bool IsButtonReleased(int pad, int button) const;
    bool IsControllerActive(int pad) const;
    bool IsStickDown(int pad, int stick) const;
    bool IsStickTriggered(int pad, int stick) const;
    bool IsStickReleased(int pad, int stick) const;
    bool IsTriggerDown(int pad, int trigger) const;
    bool IsTriggerTriggered(int pad, int trigger) const;
    bool IsTriggerReleased(int pad, int trigger) const;
    // The left stick for stick 0, the right stick for any other; (0, 0) for a pad outside 0-3.
    Vec2 GetStickPosition(int pad, int stick) const;

private:
    // The normalised values of a pad, in this order.
    enum Axis { LeftStickX, LeftStickY, RightStickX, RightStickY, LeftTrigger, RightTrigger, AxisCount };
    using Axes = std::array<float, AxisCount>;

    bool IsConnected(uint32_t pad) const { return (connectedPads & (1u << pad)) != 0; }
    bool IsDown(uint32_t pad, int button) const;
    bool IsStickActive(const Axes& axes, int stick) const;
    bool IsTriggerActive(const Axes& axes, int trigger) const;
    AxisState StickState(uint32_t pad, int stick) const;
    AxisState TriggerState(uint32_t pad, int trigger) const;

    void KeepPreviousFrame();
    void PollRandomTest();
    void PollPlayback();
    void PollPads();
    void Normalise(uint32_t pad);
    void SendButtonMessages(float dt) const;
    void SendAxisMessages(float dt) const;

    bool randomTestEnabled = false;
    // The state the random test gives pad 0; only its buttons are ever set.
    Platform::XINPUT_STATE randomTestPad{};
    // Seconds since the random test last chose a button; starts full so that it chooses at once.
    float randomTestTimer = 0.25f;
    InputPlayback playback;
    InputRecord record;
    // Bit p set: pad p has answered once.
    uint32_t connectedPads = 0;
    // Per pad and button: the button was down in the previous frame.
    std::array<std::array<bool, GamepadButtonCount>, PadCount> wasDown{};
    // Per pad: the state read last, kept when a read fails.
    std::array<Platform::XINPUT_STATE, PadCount> rawPads{};
    std::array<Axes, PadCount> previousAxes{};
    std::array<Axes, PadCount> currentAxes{};
};
