/*
 * Passes pad calls on to the current input source. A null state or a pad number above 3 is turned
 * away first, so sources can index by pad number.
 */
#include "platform/input/XInput.hpp"

#include "platform/input/InputSource.hpp"

namespace Platform {

void XInputEnable(bool enable) {
    if (enable) {
        CurrentInputSource().StartPads();
    }
}

uint32_t XInputGetState(uint32_t userIndex, XINPUT_STATE* state) {
    if (state == nullptr || userIndex >= XUSER_MAX_COUNT) {
        return ERROR_DEVICE_NOT_CONNECTED;
    }
    return CurrentInputSource().ReadPad(userIndex, *state);
}

}  // namespace Platform
