#pragma once

#include "platform/input/InputSource.hpp"

namespace Platform {

// The keyboard, mouse and game controllers of this machine, read through SDL: keys and buttons
// of the focused game window, and up to four game controllers, read whether or not the window
// has the focus.
InputSource& DeviceInputSource();

}  // namespace Platform
