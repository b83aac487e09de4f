/*
 * Turns XInput readings, a loaded recording or random button presses into per-frame button, stick
 * and trigger states, and sends messages about them. Update first saves the old state, then lets
 * one of the three sources fill rawPads, normalises the axes and sends the messages last, so a
 * query made from a message handler already sees the whole new frame. Buttons are compared from
 * the raw bits against wasDown, axes from currentAxes against previousAxes. Normalising and
 * sending cover just the pads marked in connectedPads, so ScanControllers must have marked a pad
 * before it takes part.
 */
#include "presentation/input/GamepadState.hpp"

#include "engine/app/GameState.hpp"
#include "engine/data/InputRecordFile.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "platform/os/Random.hpp"

#include <algorithm>
#include <cmath>

namespace {

using namespace Platform;

// The bit of each button in a pad's buttons word, by button index.
constexpr std::array<uint32_t, GamepadButtonCount> ButtonMasks{
    XINPUT_GAMEPAD_A,
    XINPUT_GAMEPAD_X,
    XINPUT_GAMEPAD_B,
    XINPUT_GAMEPAD_Y,
    XINPUT_GAMEPAD_RIGHT_SHOULDER,
    XINPUT_GAMEPAD_LEFT_SHOULDER,
    XINPUT_GAMEPAD_BACK,
    XINPUT_GAMEPAD_START,
    XINPUT_GAMEPAD_DPAD_LEFT,
    XINPUT_GAMEPAD_DPAD_RIGHT,
    XINPUT_GAMEPAD_DPAD_UP,
    XINPUT_GAMEPAD_DPAD_DOWN,
    XINPUT_GAMEPAD_LEFT_THUMB,
    XINPUT_GAMEPAD_RIGHT_THUMB,
};

// A stick reads 0 up to its dead zone, then rises to 1 at full deflection.
struct StickDeadZone {
    float radius;
    float scale;  // 1 / (ThumbMax - radius)
};

constexpr float ThumbMax = 32767.0f;
// The scale is worked out by hand from the radius, so the two must change together: 1 / (32767 -
// 7849) = 1 / 24918, about 4.0131632e-5.
constexpr StickDeadZone LeftStickDeadZone{7849.0f, 4.0131632e-5f};
constexpr StickDeadZone RightStickDeadZone{8689.0f, 4.1531690e-5f};
// A trigger reads 0 up to this raw value, above it the raw value itself.
constexpr uint8_t TriggerThreshold = 30;

// How long the random test holds each button it chooses.
constexpr float RandomTestInterval = 0.25f;

// Works on the length of the stick vector, not on each axis, so the direction is kept and the dead
// zone is a circle. With the left zone, raw (20000, 0) gives (20000 - 7849) * 4.0131632e-5, about
// 0.488, for x and 0 for y.
void NormaliseStick(int16_t rawX, int16_t rawY, const StickDeadZone& deadZone, float& x, float& y) {
    const float fx = static_cast<float>(rawX);
    const float fy = static_cast<float>(rawY);
    const float magnitude = std::sqrt(fx * fx + fy * fy);
    // A centred stick has magnitude 0 and leaves here, which also keeps the divisions below from
    // dividing by zero.
    if (magnitude <= deadZone.radius) {
        x = 0.0f;
        y = 0.0f;
        return;
    }
    // A diagonal can be longer than ThumbMax: raw (32767, 32767) has magnitude of about 46340. The
    // clamp holds the scale at 1, giving about 0.707 on each axis; without it the result would
    // pass full deflection.
    const float scale = (std::min(magnitude, ThumbMax) - deadZone.radius) * deadZone.scale;
    x = scale * (fx / magnitude);
    y = scale * (fy / magnitude);
}

// Unlike a stick, a trigger is not scaled to 1 and jumps at the threshold: raw 30 gives 0, raw 31
// gives 31.
float NormaliseTrigger(uint8_t raw) { return raw <= TriggerThreshold ? 0.0f : static_cast<float>(raw); }

AxisState StateOf(bool activeBefore, bool activeNow) {
    if (activeNow) {
        return activeBefore ? AxisHeld : AxisTriggered;
    }
    return activeBefore ? AxisReleased : AxisIdle;
}

// Takes a signed number so that -1 is rejected here, before it is converted to the unsigned pad
// index that the arrays and the bit shift in IsConnected use.
bool IsPad(int pad) { return pad >= 0 && pad < static_cast<int>(GamepadState::PadCount); }

bool IsButton(int button) { return button >= 0 && button < GamepadButtonCount; }

// Sticks and triggers are numbered 0 (left) and 1 (right).
bool IsSide(int side) { return side == 0 || side == 1; }

// The message is a local of the caller, and the button loop rewrites it for the next button, so a
// pointer to it holds good only during the call.
void Send(const GamepadMessage& message) {
    if (MessageDispatcher::Instance != nullptr) {
        MessageDispatcher::Instance->Send(&message);
    }
}

}  // namespace

bool GamepadState::Initialize() {
    playback.Initialize();
    record.Initialize();
    XInputEnable(true);
    // Comes after playback.Initialize because the scan asks the playback switch whether real pads
    // matter.
    ScanControllers();
    return true;
}

void GamepadState::Update(float dt) {
    if (randomTestEnabled) {
        randomTestTimer += dt;
    }
    // Must run before any polling: the old button state is still read from rawPads, which the poll
    // overwrites.
    KeepPreviousFrame();
    // The random test goes before playback, and playback before the real pads. While the test
    // drives the game no record is taken, so playback later goes on from where it stopped.
    if (randomTestEnabled && GameState == GameplayState) {
        PollRandomTest();
    } else if (playback.IsSwitchedOn()) {
        PollPlayback();
    } else {
        PollPads();
    }
    for (uint32_t pad = 0; pad < PadCount; ++pad) {
        if (IsConnected(pad)) {
            Normalise(pad);
        }
    }
    SendButtonMessages(dt);
    SendAxisMessages(dt);
}

void GamepadState::ScanControllers() {
    if (playback.IsSwitchedOn() || randomTestEnabled) {
        // Pad 0 is marked without being asked, since an unmarked pad would be neither normalised
        // nor reported in messages.
        connectedPads |= 1u;
        return;
    }
    for (uint32_t pad = 0; pad < PadCount; ++pad) {
        XINPUT_STATE state{};
        if (XInputGetState(pad, &state) == ERROR_SUCCESS) {
            connectedPads |= 1u << pad;
        }
    }
}

void GamepadState::StartPlayback(const std::string& levelName) {
    if (playback.IsSwitchedOn()) {
        playback.Load(levelName + InputRecordFile::FileNameSuffix);
    }
}

void GamepadState::StartRecording(const std::string& levelName) {
    if (record.IsSwitchedOn()) {
        record.Start(levelName);
    }
}

void GamepadState::StopPlayback() {
    if (playback.IsSwitchedOn()) {
        playback.Stop();
    }
}

void GamepadState::StopRecording() {
    if (record.IsSwitchedOn()) {
        record.Stop();
    }
}

// The range checks come first and short-circuit, because IsDown indexes its arrays unchecked. The
// other queries below follow the same pattern.
bool GamepadState::IsButtonDown(int pad, int button) const { return IsPad(pad) && IsButton(button) && IsDown(pad, button); }

bool GamepadState::IsButtonTriggered(int pad, int button) const {
    return IsPad(pad) && IsButton(button) && IsDown(pad, button) && !wasDown[pad][button];
}

bool GamepadState::IsButtonReleased(int pad, int button) const {
    return IsPad(pad) && IsButton(button) && !IsDown(pad, button) && wasDown[pad][button];
}

bool GamepadState::IsControllerActive(int pad) const { return IsPad(pad) && IsConnected(pad); }

bool GamepadState::IsStickDown(int pad, int stick) const { return IsPad(pad) && IsSide(stick) && IsStickActive(currentAxes[pad], stick); }

bool GamepadState::IsStickTriggered(int pad, int stick) const { return IsPad(pad) && IsSide(stick) && StickState(pad, stick) == AxisTriggered; }

bool GamepadState::IsStickReleased(int pad, int stick) const { return IsPad(pad) && IsSide(stick) && StickState(pad, stick) == AxisReleased; }

bool GamepadState::IsTriggerDown(int pad, int trigger) const {
    return IsPad(pad) && IsSide(trigger) && IsTriggerActive(currentAxes[pad], trigger);
}

bool GamepadState::IsTriggerTriggered(int pad, int trigger) const {
    return IsPad(pad) && IsSide(trigger) && TriggerState(pad, trigger) == AxisTriggered;
}

bool GamepadState::IsTriggerReleased(int pad, int trigger) const {
    return IsPad(pad) && IsSide(trigger) && TriggerState(pad, trigger) == AxisReleased;
}

Vec2 GamepadState::GetStickPosition(int pad, int stick) const {
    if (!IsPad(pad)) {
        return {};
    }
    const Axes& axes = currentAxes[pad];
    return stick == 0 ? Vec2{axes[LeftStickX], axes[LeftStickY]} : Vec2{axes[RightStickX], axes[RightStickY]};
}

bool GamepadState::IsDown(uint32_t pad, int button) const { return (rawPads[pad].Gamepad.wButtons & ButtonMasks[button]) != 0; }

// Relies on each Y following its X in the Axis enum. The exact comparison with 0 works because
// NormaliseStick writes exactly 0 to both axes inside the dead zone.
bool GamepadState::IsStickActive(const Axes& axes, int stick) const {
    const int x = stick == 0 ? LeftStickX : RightStickX;
    return axes[x] != 0.0f || axes[x + 1] != 0.0f;
}

// LeftTrigger + 1 must be RightTrigger, so the two have to stay neighbours in the Axis enum.
bool GamepadState::IsTriggerActive(const Axes& axes, int trigger) const { return axes[LeftTrigger + trigger] != 0.0f; }

AxisState GamepadState::StickState(uint32_t pad, int stick) const {
    return StateOf(IsStickActive(previousAxes[pad], stick), IsStickActive(currentAxes[pad], stick));
}

AxisState GamepadState::TriggerState(uint32_t pad, int trigger) const {
    return StateOf(IsTriggerActive(previousAxes[pad], trigger), IsTriggerActive(currentAxes[pad], trigger));
}

// Moves this frame's state into the previous one. A newly marked pad that was never read still has
// zeroed state here, so a button already held when it is found counts as triggered in its first
// frame, not as held.
void GamepadState::KeepPreviousFrame() {
    for (uint32_t pad = 0; pad < PadCount; ++pad) {
        if (IsConnected(pad)) {
            previousAxes[pad] = currentAxes[pad];
        }
    }
    for (int button = 0; button < GamepadButtonCount; ++button) {
        for (uint32_t pad = 0; pad < PadCount; ++pad) {
            if (IsConnected(pad)) {
                wasDown[pad][button] = IsDown(pad, button);
            }
        }
    }
}

void GamepadState::PollRandomTest() {
    if (randomTestTimer >= RandomTestInterval) {
        // While paused the last choice stays pressed, and the timer still restarts, so the next
        // choice is due a full interval later.
        if (!Paused) {
            int button = 0;
            do {
                button = Platform::rand() % GamepadButtonCount;
            } while (button == ButtonBack || button == ButtonStart);
            // Assigned, not OR-ed in, so exactly one button is down and the earlier one comes up.
            // Drawing the same button twice running simply keeps it held.
            randomTestPad.Gamepad.wButtons = static_cast<uint16_t>(ButtonMasks[button]);
        }
        randomTestTimer = 0.0f;
    }
    // Copied every frame, not just on a new choice, because another source may have filled pad 0
    // in between.
    rawPads[0] = randomTestPad;
}

void GamepadState::PollPlayback() {
    // Starts zeroed because NextRecord leaves it alone while nothing is loaded; pad 0 then reads
    // as untouched.
    XINPUT_STATE state{};
    playback.NextRecord(state.Gamepad);
    rawPads[0] = state;
}

void GamepadState::PollPads() {
    const bool recording = record.IsSwitchedOn();
    for (uint32_t pad = 0; pad < PadCount; ++pad) {
        if (!IsConnected(pad)) {
            continue;
        }
        XINPUT_STATE state{};
        // A failed read is neither stored nor recorded; the pad stays marked and is tried again
        // next frame.
        if (XInputGetState(pad, &state) == ERROR_SUCCESS) {
            rawPads[pad] = state;
            if (recording) {
                record.Write(state.Gamepad);
            }
        }
    }
}

void GamepadState::Normalise(uint32_t pad) {
    const XINPUT_GAMEPAD& raw = rawPads[pad].Gamepad;
    Axes& axes = currentAxes[pad];
    NormaliseStick(raw.sThumbLX, raw.sThumbLY, LeftStickDeadZone, axes[LeftStickX], axes[LeftStickY]);
    NormaliseStick(raw.sThumbRX, raw.sThumbRY, RightStickDeadZone, axes[RightStickX], axes[RightStickY]);
    axes[LeftTrigger] = NormaliseTrigger(raw.bLeftTrigger);
    axes[RightTrigger] = NormaliseTrigger(raw.bRightTrigger);
}

void GamepadState::SendButtonMessages(float dt) const {
    for (uint32_t pad = 0; pad < PadCount; ++pad) {
        if (!IsConnected(pad)) {
            continue;
        }
        const Axes& axes = currentAxes[pad];
        // One message serves all buttons of the pad: the fields set here are shared, and the loop
        // rewrites the button and all three state flags before each send.
        GamepadMessage message;
        message.frameTime = dt;
        message.pad = static_cast<int32_t>(pad);
        message.paused = Paused;
        message.leftStickX = axes[LeftStickX];
        message.leftStickY = axes[LeftStickY];
        message.rightStickX = axes[RightStickX];
        message.rightStickY = axes[RightStickY];
        for (int button = 0; button < GamepadButtonCount; ++button) {
            const bool down = IsDown(pad, button);
            const bool was = wasDown[pad][button];
            // Only a button up in both frames is skipped, so a held button sends a message every
            // frame and a released one sends a last message.
            if (!down && !was) {
                continue;
            }
            message.button = button;
            message.triggered = down && !was;
            message.held = down && was;
            message.released = !down && was;
            Send(message);
        }
    }
}

void GamepadState::SendAxisMessages(float dt) const {
    for (uint32_t pad = 0; pad < PadCount; ++pad) {
        if (!IsConnected(pad)) {
            continue;
        }
        const AxisState leftStick = StickState(pad, 0);
        const AxisState rightStick = StickState(pad, 1);
        const AxisState leftTrigger = TriggerState(pad, 0);
        const AxisState rightTrigger = TriggerState(pad, 1);
        // A release is not idle, so letting go still sends one message with the zeroed value;
        // after that the pad falls silent.
        if (leftStick == AxisIdle && rightStick == AxisIdle && leftTrigger == AxisIdle && rightTrigger == AxisIdle) {
            continue;
        }
        const Axes& axes = currentAxes[pad];
        GamepadMessage message;
        message.frameTime = dt;
        message.pad = static_cast<int32_t>(pad);
        message.leftStickX = axes[LeftStickX];
        message.leftStickY = axes[LeftStickY];
        message.rightStickX = axes[RightStickX];
        message.rightStickY = axes[RightStickY];
        message.leftTrigger = axes[LeftTrigger];
        message.rightTrigger = axes[RightTrigger];
        message.leftStickState = leftStick;
        message.rightStickState = rightStick;
        message.leftTriggerState = leftTrigger;
        message.rightTriggerState = rightTrigger;
        Send(message);
    }
}
