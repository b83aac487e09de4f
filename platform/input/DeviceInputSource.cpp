/*
 * Answers key, mouse button and pad queries from SDL's current state, giving pads in the form of
 * XInput records. Key queries go through a table that binds a virtual key to mouse buttons or
 * scancodes. A pad read starts the controller subsystem if needed, refreshes SDL's state, finds
 * the controller held by that pad and converts its values. One shared object keeps the open
 * controllers and the last state of each pad between reads.
 */
#include "platform/input/DeviceInputSource.hpp"

#include "platform/input/GameControllerValues.hpp"
#include "platform/input/VirtualKeyTable.hpp"

#include <SDL.h>

#include <array>

namespace Platform {
namespace {

struct ButtonBit {
    SDL_GameControllerButton button;
    uint16_t mask;
};

// SDL reports buttons one at a time while the pad record packs them into one bit mask. A button
// without an entry here is not reported.
constexpr ButtonBit ButtonBits[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, XINPUT_GAMEPAD_DPAD_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, XINPUT_GAMEPAD_DPAD_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, XINPUT_GAMEPAD_DPAD_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, XINPUT_GAMEPAD_DPAD_RIGHT},
    {SDL_CONTROLLER_BUTTON_START, XINPUT_GAMEPAD_START},
    {SDL_CONTROLLER_BUTTON_BACK, XINPUT_GAMEPAD_BACK},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, XINPUT_GAMEPAD_LEFT_THUMB},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, XINPUT_GAMEPAD_RIGHT_THUMB},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, XINPUT_GAMEPAD_LEFT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, XINPUT_GAMEPAD_RIGHT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_A, XINPUT_GAMEPAD_A},
    {SDL_CONTROLLER_BUTTON_B, XINPUT_GAMEPAD_B},
    {SDL_CONTROLLER_BUTTON_X, XINPUT_GAMEPAD_X},
    {SDL_CONTROLLER_BUTTON_Y, XINPUT_GAMEPAD_Y},
};

// The record starts zeroed because the button bits are or-ed in. The x axes are taken over
// unchanged; y and the triggers need converting.
XINPUT_GAMEPAD ReadController(SDL_GameController* controller) {
    XINPUT_GAMEPAD gamepad{};
    for (const ButtonBit& bit : ButtonBits) {
        if (SDL_GameControllerGetButton(controller, bit.button) != 0) {
            gamepad.wButtons |= bit.mask;
        }
    }
    gamepad.bLeftTrigger = TriggerFromController(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    gamepad.bRightTrigger = TriggerFromController(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    gamepad.sThumbLX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    gamepad.sThumbLY = ThumbYFromController(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
    gamepad.sThumbRX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX);
    gamepad.sThumbRY = ThumbYFromController(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY));
    return gamepad;
}

// The instance ID names a controller for as long as it stays plugged in, unlike its device index,
// which can shift when another one is removed.
SDL_JoystickID InstanceOf(SDL_GameController* controller) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

class Devices final : public InputSource {
public:
    // SDL's keyboard and mouse state changes when events are pumped, which this does not do, so
    // the answer is as recent as the last pump. A key counts as up while SDL's video subsystem is
    // not running.
    bool IsKeyDown(int virtualKey) override {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            return false;
        }
        const VirtualKeyBinding& binding = BindingOfVirtualKey(virtualKey);
        // A binding with mouse buttons is answered from the mouse alone; its scancodes are not
        // looked at.
        if (binding.mouseButtons != 0) {
            return (SDL_GetMouseState(nullptr, nullptr) & binding.mouseButtons) != 0;
        }
        int keyCount = 0;
        const Uint8* keys = SDL_GetKeyboardState(&keyCount);
        for (const int32_t scancode : binding.scancodes) {
            // Unused entries hold SDL_SCANCODE_UNKNOWN and are skipped. One pressed scancode is
            // enough, so a virtual key can stand for several physical keys.
            if (scancode != SDL_SCANCODE_UNKNOWN && scancode < keyCount && keys[scancode] != 0) {
                return true;
            }
        }
        return false;
    }

    void StartPads() override {
        if (started) {
            return;
        }
        // Set before the outcome is known, so a failed start is not tried again and later pad
        // reads report no controller.
        started = true;
        // Pads are read whether or not the window has the focus. Their events are not queued:
        // the pads are read by polling, and each read brings SDL's controller state up to date.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        padsAvailable = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (padsAvailable) {
            SDL_GameControllerEventState(SDL_IGNORE);
            SDL_JoystickEventState(SDL_IGNORE);
        }
    }

    // On failure state is left as it was. Calling StartPads here means a caller need not have
    // started the pads first.
    uint32_t ReadPad(uint32_t pad, XINPUT_STATE& state) override {
        StartPads();
        if (!padsAvailable || pad >= XUSER_MAX_COUNT) {
            return ERROR_DEVICE_NOT_CONNECTED;
        }
        // Must come before ControllerAt: with the events switched off, this call is what brings
        // the controllers' state up to date.
        SDL_GameControllerUpdate();
        SDL_GameController* controller = ControllerAt(pad);
        if (controller == nullptr) {
            return ERROR_DEVICE_NOT_CONNECTED;
        }
        XINPUT_STATE& last = lastStates[pad];
        const XINPUT_GAMEPAD gamepad = ReadController(controller);
        // The packet number moves only when the values differ from the last read. A button
        // pressed, held over ten reads and released raises it by 2. The number belongs to the pad,
        // so it carries on when another controller takes the pad over.
        if (!(gamepad == last.Gamepad)) {
            last.Gamepad = gamepad;
            ++last.dwPacketNumber;
        }
        state = last;
        return ERROR_SUCCESS;
    }

private:
    // The controller that answers as pad: the one it already holds while that stays plugged
    // in, else the first plugged-in controller that no other pad holds.
    SDL_GameController* ControllerAt(uint32_t pad) {
        // A reference to the slot, so that closing and opening below change the array itself.
        SDL_GameController*& controller = controllers[pad];
        if (controller != nullptr && SDL_GameControllerGetAttached(controller) == SDL_FALSE) {
            SDL_GameControllerClose(controller);
            controller = nullptr;
        }
        if (controller == nullptr) {
            controller = OpenFreeController();
        }
        return controller;
    }

    // Tries the devices in SDL's order and goes on to the next if one fails to open. The IsHeld
    // test keeps two pads from sharing a controller, since SDL would open the same one again
    // without complaint.
    SDL_GameController* OpenFreeController() const {
        const int deviceCount = SDL_NumJoysticks();
        for (int device = 0; device < deviceCount; ++device) {
            if (SDL_IsGameController(device) == SDL_TRUE && !IsHeld(SDL_JoystickGetDeviceInstanceID(device))) {
                if (SDL_GameController* controller = SDL_GameControllerOpen(device)) {
                    return controller;
                }
            }
        }
        return nullptr;
    }

    bool IsHeld(SDL_JoystickID instance) const {
        for (SDL_GameController* controller : controllers) {
            if (controller != nullptr && InstanceOf(controller) == instance) {
                return true;
            }
        }
        return false;
    }

    bool started = false;
    bool padsAvailable = false;  // the controller subsystem started
    // The controller answering as each pad; null while none does.
    std::array<SDL_GameController*, XUSER_MAX_COUNT> controllers{};
    // The last state read from each pad, with the packet number counting its changes.
    std::array<XINPUT_STATE, XUSER_MAX_COUNT> lastStates{};
};

}  // namespace

// Built at the first call and shared by all callers, so they see the same pad assignments and
// packet numbers.
InputSource& DeviceInputSource() {
    static Devices devices;
    return devices;
}

}  // namespace Platform
