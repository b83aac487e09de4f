/*
 * Checks which keys and mouse buttons BindingOfVirtualKey gives for selected virtual key numbers.
 * Each row of Cases is compared with all parts of the returned binding, so a row also states what
 * must be absent.
 */
#include "platform/input/VirtualKeyTable.hpp"

#include <SDL_mouse.h>
#include <SDL_scancode.h>

#include <gtest/gtest.h>

namespace {

using namespace Platform;

// A row fills either scancodes or mouse buttons. Empty places hold SDL_SCANCODE_UNKNOWN or 0, and
// a row with nothing filled stands for a number without a binding.
struct Expected {
    int virtualKey;
    SDL_Scancode first;
    SDL_Scancode second;
    // An SDL button mask, not a button number.
    uint32_t mouseButtons;
};

// The irregular corners of the table: '0' sits after '9' among the scancodes, the arrows are in
// another order, Enter and the plain modifiers have two keys.
constexpr Expected Cases[] = {
    {0x01, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_BUTTON_LMASK},
    {0x02, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_BUTTON_RMASK},
    {0x0D, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER, 0},
    {0x10, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, 0},
    {0x12, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT, 0},
    {0x1B, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_UNKNOWN, 0},
    {0x20, SDL_SCANCODE_SPACE, SDL_SCANCODE_UNKNOWN, 0},
    {0x25, SDL_SCANCODE_LEFT, SDL_SCANCODE_UNKNOWN, 0},
    {0x26, SDL_SCANCODE_UP, SDL_SCANCODE_UNKNOWN, 0},
    {0x27, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UNKNOWN, 0},
    {0x28, SDL_SCANCODE_DOWN, SDL_SCANCODE_UNKNOWN, 0},
    {'0', SDL_SCANCODE_0, SDL_SCANCODE_UNKNOWN, 0},
    {'1', SDL_SCANCODE_1, SDL_SCANCODE_UNKNOWN, 0},
    {'9', SDL_SCANCODE_9, SDL_SCANCODE_UNKNOWN, 0},
    {'A', SDL_SCANCODE_A, SDL_SCANCODE_UNKNOWN, 0},
    {'Z', SDL_SCANCODE_Z, SDL_SCANCODE_UNKNOWN, 0},
    {0x70, SDL_SCANCODE_F1, SDL_SCANCODE_UNKNOWN, 0},
    {0x7B, SDL_SCANCODE_F12, SDL_SCANCODE_UNKNOWN, 0},
    {0xA1, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_UNKNOWN, 0},
    {0xA5, SDL_SCANCODE_RALT, SDL_SCANCODE_UNKNOWN, 0},
    {0x00, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
    {'a', SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
    {0xFF, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
};

TEST(VirtualKeyTable, KeysAndMouseButtonsByVirtualKeyNumber) {
    for (const Expected& c : Cases) {
        // Unbound numbers also return a binding, an empty one. 'a' is such a number, since letters
        // are found under their capitals.
        const VirtualKeyBinding& binding = BindingOfVirtualKey(c.virtualKey);
        // The order of the two keys matters: 0x10 has left Shift first and right Shift second,
        // while 0xA1 has right Shift alone in the first place.
        EXPECT_EQ(binding.scancodes[0], c.first) << "virtual key " << c.virtualKey;
        EXPECT_EQ(binding.scancodes[1], c.second) << "virtual key " << c.virtualKey;
        EXPECT_EQ(binding.mouseButtons, c.mouseButtons) << "virtual key " << c.virtualKey;
    }
}

}  // namespace
