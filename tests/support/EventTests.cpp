/*
 * Checks how a named event travels from a sending handler through its connected delegates to
 * receivers, static functions or another handler that sends it on. Probes write each delivery into
 * one shared log, so a test can compare both the order of calls and the count that the send
 * returns. The later tests let a probe destroy a delegate, receiver, sender or event, or add a
 * connection, while the send is still running.
 */
#include "support/EventData.hpp"
#include "support/EventDelegateList.hpp"
#include "support/EventHandler.hpp"
#include "support/Memory.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace Mivra {
namespace {

using Vorn::String;

// A receiver that notes each call as "name:event name" and may then act.
class Probe : public EventHandler {
public:
    Probe(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}

    void OnEvent(EventData* event) {
        // Reads the name from the event itself, so the log shows which name it carried during
        // delivery.
        log.push_back(name + ":" + event->EventName.Data());
        // Runs after the note is written, so a call is logged even if the action destroys
        // something the send uses.
        if (then) then();
    }

    std::function<void()> then;

private:
    std::string name;
    std::vector<std::string>& log;
};

class EventTest : public ::testing::Test {
protected:
    static void Connect(EventHandler& sender, const char* name, Probe& probe) {
        ConnectMemberFunction(&sender, String(name), &Probe::OnEvent, &probe);
    }
    int Send(EventHandler& sender, const char* name) { return EventSend(&sender, String(name), &event); }

    using Log = std::vector<std::string>;
    // Probes keep a reference to this log; as a fixture member it outlives those local to a test.
    Log log;
    EventData event;
};

TEST_F(EventTest, NothingConnectedUnderTheNameSendsNothing) {
    EventHandler sender;
    Probe a("A", log);
    Connect(sender, "Jump", a);
    {
        Probe gone("Gone", log);
        Connect(sender, "Fall", gone);
    }
    event.EventName = String("Before");

    EXPECT_EQ(Send(sender, "Land"), 0);
    EXPECT_EQ(Send(sender, "Fall"), 0);
    // A is connected to "Jump", but without an event it is not called.
    EXPECT_EQ(EventSend(&sender, String("Jump"), nullptr), 0);
    EXPECT_TRUE(log.empty());
    EXPECT_STREQ(event.EventName.Data(), "Before");
}

TEST_F(EventTest, DeliversInConnectionOrderUnderTheListNameAndRestoresTheName) {
    EventHandler sender;
    Probe a("A", log), b("B", log), c("C", log), other("Other", log);
    Connect(sender, "Jump", a);
    Connect(sender, "Jump", b);
    Connect(sender, "Land", other);
    Connect(sender, "Jump", c);
    // A second connection of the same receiver is kept, so A is called first and last and the send
    // counts 4.
    Connect(sender, "Jump", a);
    event.EventName = String("Before");

    EXPECT_EQ(Send(sender, "Jump"), 4);
    EXPECT_EQ(log, (Log{"A:Jump", "B:Jump", "C:Jump", "A:Jump"}));
    EXPECT_STREQ(event.EventName.Data(), "Before");
}

struct ScoreEvent : EventData {
    int points = 0;
};

int scoredPoints = 0;
void AddScore(ScoreEvent* event) { scoredPoints += event->points; }

TEST_F(EventTest, StaticFunctionsAreReceivedByTheGlobalReceiver) {
    // The global receiver is shared by the whole program, so the test compares with the count
    // found at the start.
    size_t connectedBefore = GlobalEventReceiver().IncomingDelegates().Count();
    {
        EventHandler sender;
        ConnectStaticFunction(&sender, String("Score"), &AddScore);
        EXPECT_EQ(GlobalEventReceiver().IncomingDelegates().Count(), connectedBefore + 1);

        ScoreEvent score;
        score.points = 7;
        scoredPoints = 0;
        EXPECT_EQ(EventSend(&sender, String("Score"), &score), 1);
        EXPECT_EQ(scoredPoints, 7);
    }
    // Destroying the sender also removed its connection from the global receiver.
    EXPECT_EQ(GlobalEventReceiver().IncomingDelegates().Count(), connectedBefore);
}

TEST_F(EventTest, DelegatesAnswerTheObjectTheyAreBoundTo) {
    EventHandler sender, target;
    Probe a("A", log);
    Connect(sender, "Any", a);
    ConnectStaticFunction(&sender, String("Any"), &AddScore);
    EventForward(&sender, String("Any"), &target);

    std::vector<void*> objects;
    for (EventDelegate* delegate : sender.FindDelegateList(String("Any"))->ConnectedDelegates())
        objects.push_back(delegate->GetThisObject());
    // A delegate for a static function has no object and answers the function's address instead; a
    // forwarding one answers its target.
    EXPECT_EQ(objects, (std::vector<void*>{&a, reinterpret_cast<void*>(&AddScore), &target}));
}

TEST_F(EventTest, ForwardingResendsOnTheTargetUnderTheSameName) {
    EventHandler sender, target;
    Probe onTarget("Target", log), onSender("Sender", log);
    EventForward(&sender, String("Hit"), &target);
    Connect(target, "Hit", onTarget);
    Connect(sender, "Hit", onSender);
    EventForward(&sender, String("Miss"), &target);

    // The forward adds what the target's send returned, here 1, and the sender's own probe adds
    // the other 1.
    EXPECT_EQ(Send(sender, "Hit"), 2);
    EXPECT_EQ(log, (Log{"Target:Hit", "Sender:Hit"}));
    // The forward itself is not counted: nobody listens to "Miss" on the target, so the result is
    // 0.
    EXPECT_EQ(Send(sender, "Miss"), 0);
    EXPECT_EQ(ForwardingEventDelegate(&target).Invoke(nullptr), 0);
}

TEST_F(EventTest, DestroyingAReceiverDisconnectsItFromEverySender) {
    EventHandler first, second;
    auto* a = new Probe("A", log);
    Probe b("B", log);
    Connect(first, "Jump", *a);
    Connect(first, "Jump", b);
    Connect(second, "Duck", *a);
    // A is now a forward's target as well as a direct receiver, and both kinds of connection must
    // go with it.
    EventForward(&second, String("Duck"), a);

    delete a;

    EXPECT_EQ(Send(first, "Jump"), 1);
    EXPECT_EQ(Send(second, "Duck"), 0);
    EXPECT_EQ(log, (Log{"B:Jump"}));
}

TEST_F(EventTest, DestroyingASenderDisconnectsItFromItsReceivers) {
    Probe a("A", log);
    EventHandler target;
    auto* sender = new EventHandler;
    Connect(*sender, "Jump", a);
    Connect(*sender, "Duck", a);
    EventForward(sender, String("Jump"), &target);

    delete sender;

    EXPECT_TRUE(a.IncomingDelegates().IsEmpty());
    EXPECT_TRUE(target.IncomingDelegates().IsEmpty());
}

TEST_F(EventTest, SwappedIncomingListsMoveTheConnectionsToTheOtherHandler) {
    EventHandler sender;
    Probe a("A", log);
    Connect(sender, "Jump", a);
    Connect(sender, "Duck", a);
    {
        EventHandler other;
        // The connections now belong to the other handler, whose destruction at the end of this
        // block ends them although A lives on.
        EventHandler::IncomingList::Swap(a.IncomingDelegates(), other.IncomingDelegates());
        EXPECT_TRUE(a.IncomingDelegates().IsEmpty());
        EXPECT_EQ(other.IncomingDelegates().Count(), 2u);
    }
    // The other handler took the connections with it.
    EXPECT_EQ(Send(sender, "Jump"), 0);
    EXPECT_EQ(Send(sender, "Duck"), 0);
}

TEST_F(EventTest, HandlerDestroyingItsOwnDelegateDoesNotStopTheSend) {
    EventHandler sender;
    Probe a("A", log), b("B", log), c("C", log);
    Connect(sender, "Jump", a);
    Connect(sender, "Jump", b);
    Connect(sender, "Jump", c);
    // B has one incoming delegate, so this deletes the very one that is calling it.
    b.then = [&] { delete b.IncomingDelegates().Front(); };

    // C is still reached in the first send, which counts 3; in the second, B's connection is gone.
    EXPECT_EQ(Send(sender, "Jump"), 3);
    EXPECT_EQ(Send(sender, "Jump"), 2);
    EXPECT_EQ(log, (Log{"A:Jump", "B:Jump", "C:Jump", "A:Jump", "C:Jump"}));
}

TEST_F(EventTest, HandlerDestroyingTheEventEndsEverySendOfIt) {
    EventHandler sender, relay;
    Probe a("A", log), b("B", log), c("C", log), d("D", log);
    Connect(sender, "Jump", a);
    EventForward(&sender, String("Jump"), &relay);
    Connect(relay, "Jump", b);
    Connect(relay, "Jump", c);
    Connect(sender, "Jump", d);
    auto* doomed = new EventData;
    b.then = [&] { delete doomed; };

    // A gives 1 and the relay's send gives 1 for B. The deletion ends the inner send before C and
    // the outer one before D.
    EXPECT_EQ(EventSend(&sender, String("Jump"), doomed), 2) << "A and B handled it, C and D never saw it";
    EXPECT_EQ(log, (Log{"A:Jump", "B:Jump"}));
}

TEST_F(EventTest, HandlerDestroyingTheSenderDoesNotStopTheSend) {
    auto* sender = new EventHandler;
    Probe a("A", log), b("B", log), c("C", log);
    Connect(*sender, "Jump", a);
    Connect(*sender, "Jump", b);
    Connect(*sender, "Jump", c);
    a.then = [&] { delete sender; };

    // The sender is gone after A's call, yet B and C are still called and counted.
    EXPECT_EQ(Send(*sender, "Jump"), 3);
    EXPECT_EQ(log, (Log{"A:Jump", "B:Jump", "C:Jump"}));
    EXPECT_TRUE(b.IncomingDelegates().IsEmpty());
}

TEST_F(EventTest, ReceiverDestroyedEarlierInTheSendIsNotCalled) {
    EventHandler sender;
    Probe a("A", log), c("C", log);
    auto* b = new Probe("B", log);
    Connect(sender, "Jump", a);
    Connect(sender, "Jump", *b);
    Connect(sender, "Jump", c);
    a.then = [&] { delete b; };

    // B was connected when the send began, but is neither called nor counted once A has deleted
    // it.
    EXPECT_EQ(Send(sender, "Jump"), 2);
    EXPECT_EQ(log, (Log{"A:Jump", "C:Jump"}));
}

TEST_F(EventTest, ReceiverDestroyedInsideAForwardedSendIsSkippedByTheOuterSend) {
    EventHandler sender, target;
    Probe onTarget("Target", log);
    auto* late = new Probe("Late", log);
    EventForward(&sender, String("Hit"), &target);
    Connect(target, "Hit", onTarget);
    Connect(sender, "Hit", *late);
    onTarget.then = [&] { delete late; };

    // The deletion happens in the target's inner send, and the outer send, which has yet to reach
    // Late, must notice it.
    EXPECT_EQ(Send(sender, "Hit"), 1);
    EXPECT_EQ(log, (Log{"Target:Hit"}));
}

TEST_F(EventTest, DelegateConnectedDuringASendWaitsForTheNextSend) {
    EventHandler sender;
    Probe a("A", log), b("B", log);
    Connect(sender, "Jump", a);
    bool connected = false;
    a.then = [&] {
        // Connects B only once; otherwise the second send would add another connection.
        if (!connected) Connect(sender, "Jump", b);
        connected = true;
    };

    EXPECT_EQ(Send(sender, "Jump"), 1);
    EXPECT_EQ(Send(sender, "Jump"), 2);
    EXPECT_EQ(log, (Log{"A:Jump", "A:Jump", "B:Jump"}));
}

TEST_F(EventTest, LongListsAreCalledInOrderWithoutCountedHeapUse) {
    EventHandler sender;
    // A deque leaves its elements in place when it grows at the end, which the connections need
    // because they refer to the probes by address.
    std::deque<Probe> probes;
    Log expected;
    for (int i = 0; i < 40; ++i) {
        Connect(sender, "Jump", probes.emplace_back(std::to_string(i), log));
        expected.push_back(std::to_string(i) + ":Jump");
    }
    // Makes room before the counters are read, so the log need not grow during the send.
    log.reserve(expected.size());
    Vorn::Memory::Statistics before = Vorn::Memory::GetGlobalHeap()->Counters();

    EXPECT_EQ(Send(sender, "Jump"), 40);

    Vorn::Memory::Statistics after = Vorn::Memory::GetGlobalHeap()->Counters();
    // The running total would also reveal a block taken and freed within the send, which the bytes
    // in use would not.
    EXPECT_EQ(after.totalAllocations, before.totalAllocations);
    EXPECT_EQ(after.bytesInUse, before.bytesInUse);
    EXPECT_EQ(log, expected);
}

}  // namespace
}  // namespace Mivra
