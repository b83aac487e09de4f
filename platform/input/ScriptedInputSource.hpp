#pragma once

#include "platform/input/InputSource.hpp"

#include <array>
#include <cstdint>

namespace Platform {

// An input source driven by tests: keys are held and pads answer exactly as told. While one
// exists every read goes to it; destroying it sends reads back to the source installed before.
class ScriptedInputSource final : public InputSource {
public:
    ScriptedInputSource();
    ScriptedInputSource(const ScriptedInputSource&) = delete;
    ScriptedInputSource& operator=(const ScriptedInputSource&) = delete;
    ~ScriptedInputSource() override;

    // Holds or lets go of the key or mouse button with the virtual-key number (0-255).
    void SetKeyDown(int virtualKey, bool down);

    // Plugs the pad (0-3) in or pulls it out; its state stays as it was set.
    void SetPadConnected(uint32_t pad, bool connected);
    // The state the pad answers with from now on; a change counts a new packet.
    void SetPad(uint32_t pad, const XINPUT_GAMEPAD& gamepad);
    // How often the pad has been read, answered or not.
    int32_t PadReadCount(uint32_t pad) const { return padReads[pad]; }

    bool IsKeyDown(int virtualKey) override;
    // Pads need no start: a plugged-in pad answers at once.
    void StartPads() override;
    uint32_t ReadPad(uint32_t pad, XINPUT_STATE& state) override;

private:
    // The source to restore on destruction; null for the devices.
    InputSource* previousSource;
    std::array<bool, VirtualKeyCount> keysDown{};
    std::array<bool, XUSER_MAX_COUNT> padsConnected{};
    std::array<XINPUT_STATE, XUSER_MAX_COUNT> pads{};
    std::array<int32_t, XUSER_MAX_COUNT> padReads{};
};

}  // namespace Platform
