#include "InputTestSupport.hpp"

namespace {

// Without a display no window has the keyboard, and the test machine has no pads: the input
// system starts and runs on the devices without any message about keys.
TEST(HeadlessInput, StartsAndUpdatesOnTheDevicesWithoutKeyboardFocus) {
    InputTest::MessageLog log;
    MessageDispatcher::Instance->Register(KeyboardMessageType, &log);
    {
        InputManager input;
        EXPECT_EQ(InputManager::Instance, &input);
        EXPECT_TRUE(input.Initialize());
        for (int frame = 0; frame < 5; ++frame) {
            input.Update(1.0f);
        }
        EXPECT_FALSE(input.IsAnyKeyTriggered());
        input.Shutdown();
    }
    EXPECT_EQ(InputManager::Instance, nullptr);
    MessageDispatcher::Instance->Unregister(KeyboardMessageType, &log);
    EXPECT_TRUE(log.keys.empty());
}

}  // namespace
