/*
 * Drives the script class Events: connecting callbacks to a sender under a name and sending events
 * to them, from script and from native code. The fixture declares listener and event classes whose
 * native handlers append to a shared log, so a test can compare who was called, in what order, and
 * with which event. Script calls go through the Send and Connect helpers, which take a separate
 * report when a failure is expected. The last tests follow connections through the end of
 * receiver, sender and state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "../CoreCall.hpp"
#include "script/library/Exception.hpp"
#include "script/library/events/Events.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/vm/ExceptionEvent.hpp"
#include "script/vm/HeapManager.hpp"
#include "script/vm/NativeLibrary.hpp"
#include "support/EventHandler.hpp"

namespace Mivra {
namespace {

using Vorn::String;

// The native object of the class Listener, an EventHandler.
struct TestListener : EventHandler {
    // Tells listeners apart in the log. The static handler, which has no object, records 0.
    int id = 0;
};

// The native object of the class Hit, an EventData of its own class.
struct HitEvent : EventData {
    // Set by each fixture, because every test builds its own library and with it a new Hit class.
    // Native HitEvents report this type as their own.
    static inline BoundType* Type = nullptr;
    BoundType* GetDerivedType() const override { return Type; }
};

// What the handlers saw, in call order.
struct Heard {
    int listener;
    std::string eventName;
    // Kept as an address, so a test can prove that the handler got the very event that was sent
    // and not a copy.
    const void* event;
    // Shows where the handle came from: the state's heap for events made in script, the global
    // pointers for native ones.
    HandleManager* manager;

    bool operator==(const Heard&) const = default;
};
std::vector<Heard> heard;

void Record(Call& call, int listener) {
    const Handle& event = *call.GetHandlePointer(0);
    auto* data = static_cast<EventData*>(event.Dereference());
    // The name is copied during the call, because the event gets its previous name back once the
    // send is over. A null event is logged with an empty name.
    heard.push_back({listener, data != nullptr ? data->EventName.Data() : "", data, event.Manager});
}

// The heap hands over raw memory, so the C++ object is constructed in place here, and the matching
// destructor is called explicitly when the heap object ends.
void ConstructListener(Call& call, ExceptionReport&) { new (call.Get<TestListener*>(Call::ThisIndex)) TestListener(); }
void DestroyListener(Call& call, ExceptionReport&) { call.Get<TestListener*>(Call::ThisIndex)->~TestListener(); }
void OnEvent(Call& call, ExceptionReport&) { Record(call, call.Get<TestListener*>(Call::ThisIndex)->id); }
void Fail(Call& call, ExceptionReport& report) {
    // Logs before raising, so a failing handler still appears among those called.
    OnEvent(call, report);
    call.GetState()->ThrowException(report, String("handler failed"));
}
void Heard0(Call& call, ExceptionReport&) { Record(call, 0); }
void ConstructHit(Call& call, ExceptionReport&) { new (call.Get<HitEvent*>(Call::ThisIndex)) HitEvent(); }
void DestroyHit(Call& call, ExceptionReport&) { call.Get<HitEvent*>(Call::ThisIndex)->~HitEvent(); }
// Body for callbacks that Connect has to refuse, so it is never reached.
void Nothing(Call&, ExceptionReport&) {}

class EventsTest : public testing::Test {
protected:
    EventsTest() {
        // The log is global and would otherwise still hold the previous test's calls.
        heard.clear();
        BoundType* eventData = TypeId<EventData>();
        listener = natives.Class("Listener", TypeId<EventHandler>(), static_cast<int32_t>(sizeof(TestListener)));
        natives.builder.AddBoundDefaultConstructor(listener, ConstructListener);
        natives.builder.AddBoundDestructor(listener, DestroyListener);
        onEvent = natives.Method(listener, "OnEvent", OnEvent, OneParameter(eventData));
        fail = natives.Method(listener, "Fail", Fail, OneParameter(eventData));
        // Both the return type and the parameter count are unfit. Only the return type is named in
        // the expected message, which fixes the order of the two checks.
        returns = natives.Method(listener, "Returns", Nothing, TwoParameters(eventData, TypeId<int32_t>()),
                                 TypeId<int32_t>());
        twoParameters = natives.Method(listener, "Two", Nothing, TwoParameters(eventData, TypeId<int32_t>()));
        // The count is right here and the type is wrong, so only the last of the signature checks
        // can refuse it.
        integerParameter = natives.Method(listener, "Integer", Nothing, OneParameter(TypeId<int32_t>()));
        staticHandler = natives.Static(listener, "Heard", Heard0, OneParameter(eventData));
        hit = natives.Class("Hit", eventData, static_cast<int32_t>(sizeof(HitEvent)));
        HitEvent::Type = hit;
        natives.builder.AddBoundDefaultConstructor(hit, ConstructHit);
        natives.builder.AddBoundDestructor(hit, DestroyHit);
        // Runs the same native as OnEvent but declares a Hit, so what it is given is decided by
        // the declared parameter alone.
        onHit = natives.Method(listener, "OnHit", OnEvent, OneParameter(hit));
        // Does not derive from EventHandler, so its objects can serve as neither sender nor
        // receiver.
        plain = natives.Class("Plain");
        plainHandler = natives.Method(plain, "OnEvent", OnEvent, OneParameter(eventData));
        natives.Finish();
    }

    Handle NewListener(int id) {
        Handle handle = state->AllocateDefaultConstructedHeapObject(listener, report, 0);
        // The id can be set only now, since the default constructor has to have created the native
        // object first.
        static_cast<TestListener*>(handle.Dereference())->id = id;
        return handle;
    }

    static Delegate Callback(Function* function, const Handle& object) {
        Delegate callback;
        callback.CalledFunction = function;
        // Stays a null handle for static functions; for others, Connect demands an object.
        callback.This = object;
        return callback;
    }

    int32_t Send(const Handle& sender, const char* name, const Handle& event, ExceptionReport& into) {
        Function* send = FindOverload(TypeId<Events>(), "Send", 3);
        // The result is the number of handlers that ran without failing.
        return Invoke<int32_t>(*state, into, send, nullptr, sender, String(name), event);
    }
    int32_t Send(const Handle& sender, const char* name, const Handle& event) { return Send(sender, name, event, report); }

    void Connect(const Handle& sender, const char* name, const Delegate& callback, ExceptionReport& into) {
        Invoke(*state, into, FindOverload(TypeId<Events>(), "Connect", 3), nullptr, sender, String(name), callback);
    }
    void Connect(const Handle& sender, const char* name, const Delegate& callback) {
        Connect(sender, name, callback, report);
        ASSERT_FALSE(report.HasPendingException());
    }

    static std::string Message(const ExceptionReport& failure) {
        return failure.HasPendingException() ? (*failure.Objects[0])->Message.Data() : "(nothing raised)";
    }

    NativeLibrary natives;
    BoundType* listener = nullptr;
    BoundType* plain = nullptr;
    Function* onEvent = nullptr;
    Function* fail = nullptr;
    Function* returns = nullptr;
    Function* twoParameters = nullptr;
    Function* integerParameter = nullptr;
    Function* staticHandler = nullptr;
    Function* plainHandler = nullptr;
    BoundType* hit = nullptr;
    Function* onHit = nullptr;
    // Held by pointer so that a test can end the state while the fixture lives on.
    std::unique_ptr<ExecutableState> state = std::make_unique<ExecutableState>();
    ExceptionReport report;
    // Declared last because its initialiser uses the state and the report. It also holds a heap
    // object, so it has to go before the state.
    Handle event = state->AllocateDefaultConstructedHeapObject(TypeId<EventData>(), report, 0);
};

TEST_F(EventsTest, HandlersRunInConnectionOrderAndTheSendCountsThem) {
    Handle sender = NewListener(0);
    Handle first = NewListener(1);
    Handle second = NewListener(2);
    Connect(sender, "Ping", Callback(onEvent, first));
    Connect(sender, "Ping", Callback(onEvent, second));
    // The same callback connected twice is kept as two connections, so the first listener runs
    // twice. The connection under another name must stay silent, which leaves four of the five.
    Connect(sender, "Ping", Callback(onEvent, first));
    Connect(sender, "Pong", Callback(onEvent, second));
    Connect(sender, "Ping", Callback(staticHandler, Handle()));

    EXPECT_EQ(Send(sender, "Ping", event), 4);
    const void* object = event.Dereference();
    HandleManager* heap = state->HeapObjects;
    EXPECT_EQ(heard, (std::vector<Heard>{{1, "Ping", object, heap}, {2, "Ping", object, heap},
                                         {1, "Ping", object, heap}, {0, "Ping", object, heap}}));
    // During the send the event carried the name Ping, as the log shows; afterwards it is empty
    // again.
    EXPECT_EQ(static_cast<const EventData*>(object)->EventName, String()) << "the event's name is restored";
    EXPECT_EQ(Send(sender, "Nothing connected", event), 0);
    EXPECT_FALSE(report.HasPendingException());
}

TEST_F(EventsTest, AFailingHandlerNeitherStopsTheSendNorCounts) {
    int unhandled = 0;
    struct Counter : EventHandler {
        int* count;
        void Heard(ExceptionEvent*) { ++*count; }
    } counter;
    // Set before connecting, since the handler writes through this pointer.
    counter.count = &unhandled;
    ConnectMemberFunction(state.get(), String("UnhandledException"), &Counter::Heard, &counter);
    Handle sender = NewListener(0);
    Handle first = NewListener(1);
    Handle second = NewListener(2);
    Connect(sender, "Ping", Callback(fail, first));
    Connect(sender, "Ping", Callback(onEvent, second));

    // Two handlers run but only one counts. The failing one is connected first, so the second
    // entry in the log proves that the send went on.
    EXPECT_EQ(Send(sender, "Ping", event), 1);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(unhandled, 1) << "the state's listeners hear the handler's exception";
    EXPECT_FALSE(report.HasPendingException()) << "it goes no further than the handler's call";
}

// An event of another class than the handler's parameter, sent from script or from native code,
// is reported as the handler's exception and not counted; the other handlers still run.
TEST_F(EventsTest, AHandlerIsGivenOnlyEventsOfItsParameterClass) {
    struct Messages : EventHandler {
        std::vector<std::string> texts;
        void Heard(ExceptionEvent* event) { texts.emplace_back(event->RaisedException->GetMessage().Data()); }
    } messages;
    ConnectMemberFunction(state.get(), String("UnhandledException"), &Messages::Heard, &messages);
    Handle sender = NewListener(0);
    // The temporary handles end with their statements, so the connections alone keep both
    // receivers alive.
    Connect(sender, "Ping", Callback(onHit, NewListener(1)));
    Connect(sender, "Ping", Callback(onEvent, NewListener(2)));
    auto* handler = static_cast<EventHandler*>(sender.Dereference());
    Handle hitEvent = state->AllocateDefaultConstructedHeapObject(hit, report, 0);
    // Its static C++ type is passed on as a plain EventData pointer, so the class check has to ask
    // GetDerivedType.
    HitEvent nativeHit;
    EventData nativeEvent;

    EXPECT_EQ(Send(sender, "Ping", event), 1);
    EXPECT_EQ(EventSend(handler, String("Ping"), &nativeEvent), 1);
    EXPECT_EQ(Send(sender, "Ping", hitEvent), 2);
    EXPECT_EQ(EventSend(handler, String("Ping"), &nativeHit), 2);
    std::vector<int> listeners;
    for (const Heard& call : heard) listeners.push_back(call.listener);
    // The two plain events reach only listener 2, and the two Hits reach both in connection order,
    // which gives 2, 2, then 1, 2 twice.
    EXPECT_EQ(listeners, (std::vector<int>{2, 2, 1, 2, 1, 2}));
    const std::string refused = "The event of type 'EventData' cannot be handled by a callback that takes a 'Hit'";
    // One refusal comes from the script send and one from the native send, with the same text.
    EXPECT_EQ(messages.texts, (std::vector<std::string>{refused, refused}));
    EXPECT_FALSE(report.HasPendingException());
}

TEST_F(EventsTest, ConnectChecksTheCallbackBeforeTheSender) {
    Handle valid = NewListener(1);
    Handle plainObject = state->AllocateHeapObject(plain, report, 0);
    struct Case {
        Delegate callback;
        const Handle* sender;
        const char* message;
    };
    // The unfit callbacks after the first are paired with a null sender, so seeing the callback's
    // message proves that it is checked first. The last two cases use a fit callback to reach the
    // checks on the sender.
    const Case cases[] = {
        {Delegate(), &valid, "The callback must not be null"},
        {Callback(returns, valid), nullptr, "The callback must not return a value (the return type must be Void)"},
        {Callback(twoParameters, valid), nullptr, "The callback must take only one parameter, the EventData"},
        {Callback(integerParameter, valid), nullptr, "The callback's parameter must be an EventData or inherit from it"},
        {Callback(onEvent, Handle()), nullptr,
         "The callback's object (the receiver) was null, and the function was not a static function"},
        {Callback(plainHandler, plainObject), nullptr,
         "The receiver was not a valid event handler and cannot send or receive events"},
        {Callback(onEvent, valid), nullptr, "The sender must not be null"},
        {Callback(onEvent, valid), &plainObject,
         "The sender was not a valid event handler and cannot send or receive events"},
    };
    for (const Case& c : cases) {
        // A new report for each case keeps an earlier exception from being mistaken for this one.
        ExceptionReport failure;
        Connect(c.sender != nullptr ? *c.sender : Handle(), "Ping", c.callback, failure);
        EXPECT_EQ(Message(failure), c.message);
    }
    EXPECT_EQ(Send(valid, "Ping", event), 0) << "nothing was connected";
}

TEST_F(EventsTest, SendChecksTheEventBeforeTheSender) {
    Handle plainObject = state->AllocateHeapObject(plain, report, 0);
    struct Case {
        Handle sender;
        Handle sent;
        const char* message;
    };
    const Case cases[] = {
        {Handle(), Handle(), "The event being sent must not be null"},
        {Handle(), event, "The sender must not be null"},
        {plainObject, event, "The sender was not a valid event handler and cannot send or receive events"},
    };
    for (const Case& c : cases) {
        ExceptionReport failure;
        // A refused send returns 0 as well as raising, so the count alone cannot tell it from a
        // send without handlers.
        EXPECT_EQ(Send(c.sender, "Ping", c.sent, failure), 0);
        EXPECT_EQ(Message(failure), c.message);
    }
}

TEST_F(EventsTest, NativeSendsReachScriptHandlersThroughPointerHandles) {
    Handle sender = NewListener(0);
    Connect(sender, "Ping", Callback(onEvent, NewListener(1)));
    EventData native;
    EXPECT_EQ(EventSend(static_cast<EventHandler*>(sender.Dereference()), String("Ping"), &native), 1);
    // The handler sees the address of the local event itself, in a handle of the global pointers
    // manager and not of the state's heap.
    EXPECT_EQ(heard, (std::vector<Heard>{{1, "Ping", &native, state->GlobalPointers}}));
}

TEST_F(EventsTest, AConnectionKeepsItsReceiverAliveAndEndsWithIt) {
    Handle sender = NewListener(0);
    auto* heap = static_cast<HeapManager*>(state->HeapObjects);
    // Already includes the sender and the fixture's event.
    uint32_t live = heap->GetLiveCount();
    Connect(sender, "Ping", Callback(onEvent, NewListener(1)));
    Handle receiver = NewListener(2);
    Connect(sender, "Ping", Callback(onEvent, receiver));
    EXPECT_EQ(heap->GetLiveCount(), live + 2) << "the first receiver is held by its connection alone";
    EXPECT_EQ(Send(sender, "Ping", event), 2);

    // Deletes the object although a connection still refers to it. The connection goes with it, so
    // the next send reaches one handler.
    EXPECT_TRUE(receiver.Delete());
    EXPECT_EQ(Send(sender, "Ping", event), 1);
    EXPECT_TRUE(sender.Delete());
    // From live + 2, deleting the second receiver leaves live + 1; deleting the sender removes the
    // sender itself and the first receiver, held only by its connection, which leaves live - 1.
    EXPECT_EQ(heap->GetLiveCount(), live - 1) << "deleting the sender released the first receiver";
}

TEST_F(EventsTest, ConnectionsEndWithTheStateTheyWereMadeIn) {
    // A plain C++ object that the state's heap does not own, so it can still send after the state
    // is gone.
    TestListener outliving;
    Handle sender;
    sender.StoredType = listener;
    sender.Manager = state->GlobalPointers;
    // Type and manager are filled in by hand, and the manager then ties the handle to the native
    // object.
    sender.Manager->ObjectToHandle(&outliving, sender);
    Connect(sender, "Ping", Callback(onEvent, NewListener(1)));
    Connect(sender, "Ping", Callback(staticHandler, Handle()));
    EventData native;
    EXPECT_EQ(EventSend(&outliving, String("Ping"), &native), 2);

    // The event lives in the state's heap, so its handle is released while that heap still exists.
    event = Handle();
    state.reset();
    // Both connections must be gone although the sender lives on, since their callbacks belonged
    // to the ended state.
    EXPECT_EQ(EventSend(&outliving, String("Ping"), &native), 0);
    // The static callback had no receiver object of its own, so the global receiver is checked for
    // a connection left behind.
    EXPECT_TRUE(GlobalEventReceiver().IncomingDelegates().IsEmpty());
}

}  // namespace
}  // namespace Mivra
