/*
 * Answers key queries from the current input source, checking the range first so that a source is
 * asked only for numbers from 0 to 255.
 */
#include "platform/input/Keyboard.hpp"

#include "platform/input/InputSource.hpp"

namespace Platform {

int16_t GetAsyncKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey >= VirtualKeyCount || !CurrentInputSource().IsKeyDown(virtualKey)) {
        return 0;
    }
    return static_cast<int16_t>(AsyncKeyDownBit);
}

}  // namespace Platform
