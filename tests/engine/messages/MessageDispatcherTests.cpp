/*
 * Checks that a message reaches the listeners registered for its type, and how long those
 * listeners stay registered and alive. Most tests register LoggingListener objects under one or
 * more types, send bare messages through SendOfType and compare the shared log, where the order of
 * names is the order of delivery. Listeners made with new are handed over to the dispatcher, which
 * deletes them in Clear or ReleaseListenersOf; those on the stack must never reach either path.
 */
#include "engine/app/GameState.hpp"
#include "engine/objects/IComponent.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "engine/messages/PlayerTriggerMessage.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Logs its name for every message it receives and counts its own deletion.
class LoggingListener : public MessageListener {
public:
    // Pass a deletions counter for listeners the dispatcher will delete; the ones on the stack
    // leave it null.
    LoggingListener(std::vector<std::string>& log, std::string name, int* deletions = nullptr)
        : log(log), name(std::move(name)), deletions(deletions) {}
    ~LoggingListener() override {
        if (deletions != nullptr) {
            ++*deletions;
        }
    }

    void OnMessage(const Message*) override {
        // The name is logged before the callback runs, so a listener that unregisters itself in
        // the callback still shows up.
        log.push_back(name);
        if (onMessage) {
            onMessage();
        }
    }

    std::function<void()> onMessage;

private:
    std::vector<std::string>& log;
    std::string name;
    int* deletions;
};

// Serves purely as an owner whose address ties listeners to it in Register and ReleaseListenersOf.
class OwnerComponent : public IComponent {
public:
    OwnerComponent() : IComponent(5, nullptr, "component", true) {}
};

class MessageDispatcherTest : public testing::Test {
protected:
    // Paused is global and would otherwise keep blocking messages in later tests.
    void TearDown() override { Paused = false; }

    void SendOfType(int32_t type) {
        Message message{type};
        dispatcher.Send(&message);
    }

    MessageDispatcher dispatcher;
    std::vector<std::string> log;
};

// A listener registered twice is called twice, and Unregister takes out only its earliest entry:
// first, second, third, second becomes third, second once first and second are each removed a
// single time.
TEST_F(MessageDispatcherTest, DeliversInRegistrationOrderAndUnregisterKeepsTheOrderOfTheRest) {
    LoggingListener first(log, "first");
    LoggingListener second(log, "second");
    LoggingListener third(log, "third");
    dispatcher.Register(WallMessageType, &first);
    dispatcher.Register(WallMessageType, &second);
    dispatcher.Register(WallMessageType, &third);
    dispatcher.Register(WallMessageType, &second);
    dispatcher.Register(MenuMessageType, &first);

    SendOfType(WallMessageType);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third", "second"}));

    log.clear();
    dispatcher.Unregister(WallMessageType, &first);
    dispatcher.Unregister(WallMessageType, &second);
    // The third listener was never registered for this type, so the call changes nothing and its
    // wall entry stays.
    dispatcher.Unregister(DestroyMessageType, &third);
    SendOfType(WallMessageType);
    EXPECT_EQ(log, (std::vector<std::string>{"third", "second"}));
}

TEST_F(MessageDispatcherTest, WhilePausedOnlyGamepadKeyboardAndMenuMessagesGetThrough) {
    LoggingListener listener(log, "listener");
    for (int32_t type = 0; type < MessageTypeCount; ++type) {
        // One listener sits in the list of every type, so a log size of 1 or 0 tells directly
        // whether that type got through.
        dispatcher.Register(type, &listener);
    }

    for (const bool paused : {false, true}) {
        Paused = paused;
        for (int32_t type = 0; type < MessageTypeCount; ++type) {
            log.clear();
            SendOfType(type);
            const bool delivered = !paused || type == GamepadMessageType || type == KeyboardMessageType || type == MenuMessageType;
            EXPECT_EQ(log.size(), delivered ? 1u : 0u) << "type " << type << (paused ? " while paused" : "");
        }
    }
}

TEST_F(MessageDispatcherTest, ListenersAddedOrRemovedDuringADeliveryDoNotDisturbIt) {
    LoggingListener first(log, "first");
    LoggingListener second(log, "second");
    LoggingListener third(log, "third");
    LoggingListener added(log, "added");
    dispatcher.Register(WallMessageType, &first);
    dispatcher.Register(WallMessageType, &second);
    dispatcher.Register(WallMessageType, &third);
    // Changes the list in the middle of a delivery in three ways. The added listener has to wait
    // for the next message, the second is skipped although it was registered when the delivery
    // began, and removing the running listener must not make the third lose its turn. As the first
    // removes itself, this callback runs once and adds just one entry.
    first.onMessage = [&] {
        dispatcher.Register(WallMessageType, &added);
        dispatcher.Unregister(WallMessageType, &second);
        dispatcher.Unregister(WallMessageType, &first);
    };

    SendOfType(WallMessageType);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));

    log.clear();
    SendOfType(WallMessageType);
    EXPECT_EQ(log, (std::vector<std::string>{"third", "added"}));
}

// One listener is registered under two types and must still be deleted once, giving 2 deletions
// for two objects and not 3. The null registration shows that an empty entry does not upset Clear.
TEST_F(MessageDispatcherTest, ClearFreesEachListenerOnceAndEmptiesEveryList) {
    int deletions = 0;
    auto* twice = new LoggingListener(log, "twice", &deletions);
    auto* once = new LoggingListener(log, "once", &deletions);
    dispatcher.Register(WallMessageType, twice);
    dispatcher.Register(WallMessageType, nullptr);
    dispatcher.Register(MenuMessageType, twice);
    dispatcher.Register(GamepadMessageType, once);

    dispatcher.Clear();
    EXPECT_EQ(deletions, 2);

    // Any entry left behind would now be a call into a deleted listener.
    for (int32_t type = 0; type < MessageTypeCount; ++type) {
        SendOfType(type);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(MessageDispatcherTest, ListenersOfAReleasedOwnerLeaveEveryListAndAreFreedOnce) {
    OwnerComponent destroyedComponent;
    OwnerComponent survivingComponent;
    int deletions = 0;
    auto* owned = new LoggingListener(log, "owned", &deletions);
    // Lives on the stack, so releasing the other owner's listeners must not delete it.
    LoggingListener survivor(log, "survivor");
    dispatcher.Register(WallMessageType, owned, &destroyedComponent);
    dispatcher.Register(DestroyMessageType, owned, &destroyedComponent);
    dispatcher.Register(WallMessageType, &survivor, &survivingComponent);

    // A null owner matches nobody here: the single deletion counted below comes from the next
    // call.
    dispatcher.ReleaseListenersOf(nullptr);
    dispatcher.ReleaseListenersOf(&destroyedComponent);
    EXPECT_EQ(deletions, 1);

    SendOfType(WallMessageType);
    SendOfType(DestroyMessageType);
    EXPECT_EQ(log, std::vector<std::string>{"survivor"});
}

TEST_F(MessageDispatcherTest, PlayerTriggerMessageCarriesThePosition) {
    struct PositionListener : MessageListener {
        // Copies the whole message, so its fields can be compared after the send has returned. The
        // cast relies on this listener being registered for the player trigger type alone.
        void OnMessage(const Message* message) override { received = *static_cast<const PlayerTriggerMessage*>(message); }
        PlayerTriggerMessage received{0.0f, 0.0f, 0.0f};
    } listener;
    dispatcher.Register(PlayerTriggerMessageType, &listener);

    dispatcher.SendPlayerTriggerMessage(1.5f, -2.0f, 3.0f);

    EXPECT_EQ(listener.received.type, PlayerTriggerMessageType);
    EXPECT_EQ(listener.received.x, 1.5f);
    EXPECT_EQ(listener.received.y, -2.0f);
    EXPECT_EQ(listener.received.z, 3.0f);
}

}  // namespace
