/*
 * Expands a short list of key ranges into a table of 256 bindings at compile time, so that a
 * lookup is a single array read. Each range pairs consecutive virtual keys with consecutive
 * scancodes. Entries that no range names stay zero, which means neither a key nor a button.
 */
#include "platform/input/VirtualKeyTable.hpp"

#include "platform/input/InputSource.hpp"

#include <SDL.h>

#include <array>

namespace Platform {
namespace {

// Consecutive virtual keys read from consecutive scancodes.
struct VirtualKeyRange {
    uint8_t firstKey;
    uint8_t count;
    SDL_Scancode firstScancode;
    SDL_Scancode otherScancode = SDL_SCANCODE_UNKNOWN;  // a second key that reads as the same virtual key
    uint32_t mouseButtons = 0;
};

// Rows may share a scancode but not a virtual key: left Shift is read by both 0x10 and 0xA0,
// whereas a second row for the same virtual key would overwrite the first. The digit 0 needs a row
// of its own because SDL numbers it after 9, while the virtual keys put it before 1.
constexpr VirtualKeyRange VirtualKeyRanges[] = {
    {0x01, 1, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_BUTTON_LMASK},  // left mouse button
    {0x02, 1, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_BUTTON_RMASK},  // right mouse button
    {0x0D, 1, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER},                    // Enter
    {0x10, 1, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT},                      // Shift, either side
    {0x11, 1, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL},                        // Ctrl, either side
    {0x12, 1, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT},                          // Alt, either side
    {0x1B, 1, SDL_SCANCODE_ESCAPE},
    {0x20, 1, SDL_SCANCODE_SPACE},
    {0x25, 1, SDL_SCANCODE_LEFT},
    {0x26, 1, SDL_SCANCODE_UP},
    {0x27, 1, SDL_SCANCODE_RIGHT},
    {0x28, 1, SDL_SCANCODE_DOWN},
    {0x30, 1, SDL_SCANCODE_0},    // '0'
    {0x31, 9, SDL_SCANCODE_1},    // '1'-'9'
    {0x41, 26, SDL_SCANCODE_A},   // 'A'-'Z'
    {0x70, 12, SDL_SCANCODE_F1},  // F1-F12
    {0xA0, 1, SDL_SCANCODE_LSHIFT},
    {0xA1, 1, SDL_SCANCODE_RSHIFT},
    {0xA2, 1, SDL_SCANCODE_LCTRL},
    {0xA3, 1, SDL_SCANCODE_RCTRL},
    {0xA4, 1, SDL_SCANCODE_LALT},
    {0xA5, 1, SDL_SCANCODE_RALT},
};

constexpr std::array<VirtualKeyBinding, VirtualKeyCount> MakeBindings() {
    std::array<VirtualKeyBinding, VirtualKeyCount> bindings{};
    for (const VirtualKeyRange& range : VirtualKeyRanges) {
        for (int offset = 0; offset < range.count; ++offset) {
            VirtualKeyBinding& binding = bindings[range.firstKey + offset];
            // The scancode advances with the key: in the row for 0x41, offset 2 gives virtual key
            // 0x43 ('C') the scancode two after A, which is C.
            binding.scancodes[0] = range.firstScancode == SDL_SCANCODE_UNKNOWN ? SDL_SCANCODE_UNKNOWN : range.firstScancode + offset;
            // This one does not advance with the offset, so a row with a second scancode must have
            // a count of 1.
            binding.scancodes[1] = range.otherScancode;
            binding.mouseButtons = range.mouseButtons;
        }
    }
    return bindings;
}

constexpr std::array<VirtualKeyBinding, VirtualKeyCount> Bindings = MakeBindings();

}  // namespace

// The cast wraps the number, so the index cannot leave the table: 256 would read entry 0.
const VirtualKeyBinding& BindingOfVirtualKey(int virtualKey) { return Bindings[static_cast<uint8_t>(virtualKey)]; }

}  // namespace Platform
