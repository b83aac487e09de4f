/*
 * Polls the input system for a skip and turns it into a request for the main menu level. Keys are
 * tested before pads, and a triggered key returns at once, leaving the pads unread.
 */
#include "gameplay/menus/ScreenSkip.hpp"

#include "engine/levels/LevelFlow.hpp"
#include "gameplay/menus/MenuSupport.hpp"
#include "presentation/input/GamepadMessage.hpp"
#include "presentation/input/InputManager.hpp"

#include <algorithm>

namespace {

// Escape, Space, Enter, the left and the right mouse button.
constexpr int SkipKeys[] = {0x1B, 0x20, 0x0D, 0x01, 0x02};
constexpr int SkipButtons[] = {ButtonStart, ButtonA};
constexpr int PadCount = 4;

}  // namespace

bool SkipToMainMenu() {
    const InputManager* input = InputManager::Instance;
    if (input == nullptr) {
        return false;
    }
    if (std::any_of(std::begin(SkipKeys), std::end(SkipKeys), [input](int key) { return input->IsKeyTriggered(key); })) {
        RequestLevel(MainMenuLevel);
        return true;
    }
    for (int pad = 0; pad < PadCount; ++pad) {
        // Either button on the pad is enough; pads are asked by index, 0 to 3.
        if (std::any_of(std::begin(SkipButtons), std::end(SkipButtons), [input, pad](int button) { return input->IsButtonTriggered(pad, button); })) {
            RequestLevel(MainMenuLevel);
        }
    }
    return false;
}
