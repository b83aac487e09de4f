#include <gtest/gtest.h>

#include "platform/os/MessageBox.hpp"
#include "platform/window/NativeWindow.hpp"

// Part of every test program. On a display, such as the OpenGL test run's Xvfb, a message box
// waits until someone presses its button, which nobody does in a test run. There every test
// starts with its message boxes caught here: each one fails the test with its text and is
// answered at once. A test that catches message boxes in a sink of its own installs it after
// this one. Without a display a message box goes to standard error and waits for nothing.
namespace {

class UnansweredMessageBoxes : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        if (Platform::NativeWindow::HasDisplay()) {
            Platform::SetMessageBoxSink([](const char* text, const char* caption) {
                ADD_FAILURE() << "a message box that nobody can answer: " << caption << ": " << text;
            });
        }
    }
};

[[maybe_unused]] const bool unansweredMessageBoxesCaught =
    (testing::UnitTest::GetInstance()->listeners().Append(new UnansweredMessageBoxes), true);

}  // namespace
