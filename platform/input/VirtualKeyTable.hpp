#pragma once

#include <cstdint>

namespace Platform {

// What one Windows virtual-key number reads on this platform: keyboard keys, of which either
// one held counts, or mouse buttons.
struct VirtualKeyBinding {
    int32_t scancodes[2];   // SDL scancodes; 0 where unused
    uint32_t mouseButtons;  // SDL mouse-button mask; 0 for keyboard keys
};

// The binding of virtualKey (0-255); a number the game does not read has neither keys nor buttons.
const VirtualKeyBinding& BindingOfVirtualKey(int virtualKey);

}  // namespace Platform
