/*
 * Checks how SDL's queue turns into window events and how those reach the window procedure. Each
 * test starts with an open window and a drained queue, then pushes or posts its own events.
 * PeekWindowEvent takes events off the queue and translates them, while DispatchWindowEvent hands
 * one to the procedure, which here records its kind.
 */
#include "platform/window/NativeWindow.hpp"
#include "platform/window/WindowEvent.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using Platform::WindowEvent;
using Platform::WindowEventKind;

// The window procedure is a plain function without a context argument, so its record lives outside
// the fixture and SetUp has to clear it.
std::vector<WindowEventKind> dispatched;

void RecordingProcedure(const WindowEvent& event) { dispatched.push_back(event.kind); }

class WindowEventTest : public testing::Test {
protected:
    void SetUp() override {
        dispatched.clear();
        ASSERT_TRUE(window.Create("Quorrin", 800, 600, false, RecordingProcedure));
        // Opening a window can queue events of its own, which would upset the exact comparisons in
        // the tests.
        DrainQueue();
    }

    static void DrainQueue() {
        WindowEvent event;
        while (Platform::PeekWindowEvent(event)) {
        }
    }

    static void PushWindowEvent(Uint8 windowEvent, Uint32 windowId) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = windowEvent;
        event.window.windowID = windowId;
        // SDL gives 1 only for an event that was queued; one dropped by a filter gives 0. A
        // failure here leaves this helper, not the calling test.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    Platform::NativeWindow window;
};

TEST_F(WindowEventTest, PostedQuitComesOffTheQueueOnce) {
    Platform::PostQuitEvent();

    WindowEvent event;
    ASSERT_TRUE(Platform::PeekWindowEvent(event));
    EXPECT_EQ(event.kind, WindowEventKind::Quit);
    EXPECT_FALSE(Platform::PeekWindowEvent(event));
}

TEST_F(WindowEventTest, SystemWindowEventsBecomeTheMessagesOfTheWindowProcedure) {
    // Maximising counts as Restore, and a move, which has no kind of its own, still comes out as
    // Other and is not swallowed.
    const struct {
        Uint8 windowEvent;
        WindowEventKind kind;
    } cases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, WindowEventKind::Deactivate},
        {SDL_WINDOWEVENT_FOCUS_GAINED, WindowEventKind::Activate},
        {SDL_WINDOWEVENT_MINIMIZED, WindowEventKind::Minimise},
        {SDL_WINDOWEVENT_RESTORED, WindowEventKind::Restore},
        {SDL_WINDOWEVENT_MAXIMIZED, WindowEventKind::Restore},
        {SDL_WINDOWEVENT_MOVED, WindowEventKind::Other},
    };
    std::vector<WindowEventKind> expected;
    for (const auto& test : cases) {
        PushWindowEvent(test.windowEvent, SDL_GetWindowID(window.GetHandle()));
        expected.push_back(test.kind);
    }

    std::vector<WindowEventKind> peeked;
    WindowEvent event;
    while (Platform::PeekWindowEvent(event)) {
        peeked.push_back(event.kind);
    }
    EXPECT_EQ(peeked, expected);
}

// The game pads keep SDL's event queue open while windows come and go.
TEST_F(WindowEventTest, TheEventsOfAClosedWindowNeverReachTheNextOne) {
    // SDL counts the users of a subsystem, so this extra one keeps the queue open across Destroy.
    // Without it the old event could vanish just because the queue closed.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, SDL_GetWindowID(window.GetHandle()));
    window.Destroy();
    ASSERT_TRUE(window.Create("Quorrin", 800, 600, false, RecordingProcedure));

    WindowEvent event;
    // The new window may bring events of its own; only the loss of focus pushed for the old one
    // must not appear.
    while (Platform::PeekWindowEvent(event)) {
        EXPECT_NE(event.kind, WindowEventKind::Deactivate);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(WindowEventTest, DispatchReachesTheProcedureOnlyWhileTheWindowIsOpen) {
    Platform::DispatchWindowEvent({WindowEventKind::Deactivate});
    window.Destroy();
    Platform::DispatchWindowEvent({WindowEventKind::Activate});

    EXPECT_EQ(dispatched, std::vector<WindowEventKind>{WindowEventKind::Deactivate});
    EXPECT_FALSE(window.IsOpen());
}

}  // namespace
