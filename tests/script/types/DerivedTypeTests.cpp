#include <gtest/gtest.h>

#include <memory>

#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/ErrorEvent.hpp"
#include "script/debugger/ThreadedWebSocketServer.hpp"
#include "script/debugger/WebSocketEvent.hpp"
#include "script/debugger/WebSocketsLibrary.hpp"
#include "script/types/AnyType.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Field.hpp"
#include "script/types/Function.hpp"
#include "script/types/IndirectionType.hpp"
#include "script/types/Property.hpp"
#include "support/EventData.hpp"
#include "support/EventDelegateList.hpp"
#include "support/EventHandler.hpp"

namespace Mivra {
namespace {

using Vorn::String;

// The name of the bound type the object answers, or "(null)".
String DerivedTypeName(const IMivraObject& object) {
    BoundType* type = object.GetDerivedType();
    return type != nullptr ? type->Name : String("(null)");
}

// The event type recorded by the only delegate connected on the sender under the name.
String RecordedEventType(EventHandler& sender, const String& eventName) {
    // Just the first delegate is looked at, so each test connects no more than one delegate per
    // event name that it asks about.
    EventDelegateList* list = sender.FindDelegateList(eventName);
    // An unknown event name and a list without a delegate both give the same text, which matches
    // no type name the tests expect.
    if (list == nullptr || list->ConnectedDelegates().Front() == nullptr) return String("(not connected)");
    BoundType* type = list->ConnectedDelegates().Front()->EventType();
    return type != nullptr ? type->Name : String("(null)");
}

// Objects of the native classes answer the Core type of their own class, or of their nearest
// bound base class when theirs has no bound type.
TEST(DerivedTypeTest, NativeObjectsAnswerTheCoreTypeOfTheirClass) {
    struct Case {
        std::unique_ptr<IMivraObject> object;
        const char* typeName;
    };
    // In the rows for ErrorEvent, CompilationErrors and ThreadedWebSocketServer the expected name
    // differs from the class, because the answer there comes from a base class.
    Case cases[] = {
        {std::make_unique<BoundType>(String("Monster"), BoundType::ReferenceType, 16, 0), "BoundType"},
        {std::make_unique<AnyType>(), "AnyType"},
        {std::make_unique<DelegateType>(), "DelegateType"},
        {std::make_unique<IndirectionType>(), "IndirectionType"},
        {std::make_unique<Function>(), "Function"},
        {std::make_unique<Property>(), "Property"},
        {std::make_unique<Field>(), "Field"},
        {std::make_unique<EventData>(), "EventData"},
        {std::make_unique<ErrorEvent>(), "EventData"},
        {std::make_unique<EventHandler>(), "EventHandler"},
        {std::make_unique<CompilationErrors>(), "EventHandler"},
        {std::make_unique<ThreadedWebSocketServer>(1), "EventHandler"},
    };
    for (const Case& c : cases) EXPECT_EQ(DerivedTypeName(*c.object), String(c.typeName)) << c.typeName;
}

// The handlers are empty because the tests need only functions with the right signatures to
// connect, one member and one static.
struct Receiver : EventHandler {
    void OnEvent(EventData*) {}
    static void OnStaticEvent(EventData*) {}
};

TEST(DerivedTypeTest, ConnectionsRecordTheCoreEventTypeUnlessGivenAnother) {
    EventHandler sender;
    Receiver receiver;
    ConnectMemberFunction(&sender, String("Member"), &Receiver::OnEvent, &receiver);
    // The extra argument replaces the event type that is otherwise recorded. Both member
    // connections use the same handler, so the argument alone makes the difference.
    ConnectMemberFunction(&sender, String("Typed"), &Receiver::OnEvent, &receiver, TypeId<WebSocketEvent>());
    ConnectStaticFunction(&sender, String("Static"), &Receiver::OnStaticEvent);
    EventForward(&sender, String("Forward"), &receiver);

    EXPECT_EQ(RecordedEventType(sender, String("Member")), String("EventData"));
    EXPECT_EQ(RecordedEventType(sender, String("Typed")), String("WebSocketEvent"));
    EXPECT_EQ(RecordedEventType(sender, String("Static")), String("EventData"));
    EXPECT_EQ(RecordedEventType(sender, String("Forward")), String("EventData"));
}

TEST(DerivedTypeTest, TheWebSocketServerRecordsTheWebSocketEventTypeOnItsOwnConnection) {
    ThreadedWebSocketServer server(1);
    // The server has made this connection by the end of its constructor, since the test itself
    // connects nothing.
    EXPECT_EQ(RecordedEventType(server.Listener(), WebSocketEventName::AcceptedConnection()), String("WebSocketEvent"));
    // The other event on the same listener shows that the special type belongs to a single
    // connection and not to the listener as a whole.
    EXPECT_EQ(RecordedEventType(server.Listener(), WebSocketEventName::Error()), String("EventData"));
}

}  // namespace
}  // namespace Mivra
