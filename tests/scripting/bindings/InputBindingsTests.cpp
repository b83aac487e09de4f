// Scripts read the keyboard and the pads through the bound input system while the test holds
// keys, buttons, sticks and triggers through the scripted input source.

#include "platform/input/ScriptedInputSource.hpp"
#include "scripting/BindingProgram.hpp"

#include <gtest/gtest.h>

#include <array>

namespace {

// What the test holds during one frame of the program.
struct HeldInput {
    bool keyK;
    bool space;
    Platform::XINPUT_GAMEPAD pad0;
    bool pad1Plugged;
};

constexpr uint16_t ButtonA = Platform::XINPUT_GAMEPAD_A;

// Frame by frame: K over three frames; Space joins while K is held; button A over two; the left
// stick just out of its dead zone, at full deflection, then inside it; the right trigger at 31
// and then 30, the first raw value that reads as let go; the right stick down; pad 1 unplugged.
const std::array<HeldInput, 5> Frames{{
    {true, false, {ButtonA, 0, 31, 10000, 0, 0, 0}, true},
    {true, true, {ButtonA, 0, 30, 32767, 0, 0, 0}, false},
    {true, true, {0, 255, 0, 5000, 5000, 0, -32767}, false},
    {false, true, {0, 0, 0, 0, 0, 0, -32767}, false},
    {false, false, {}, false},
}};

void Hold(Platform::ScriptedInputSource& input, const HeldInput& held) {
    input.SetKeyDown('K', held.keyK);
    input.SetKeyDown(' ', held.space);
    input.SetPad(0, held.pad0);
    input.SetPadConnected(1, held.pad1Plugged);
}

TEST(InputBindingsTest, ScriptsReadKeysButtonsSticksTriggersAndPadsAsTheFrameSampledThem) {
    Platform::ScriptedInputSource input;
    input.SetPadConnected(0, true);
    Hold(input, Frames[0]);
    ScriptTest::PlayBindingProgram("Input", static_cast<int>(Frames.size()), [&](Engine&, int frame) {
        if (frame < static_cast<int>(Frames.size())) Hold(input, Frames[frame]);
    });
}

}  // namespace
