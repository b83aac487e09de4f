#pragma once

#include <cstddef>
#include <new>

#include "support/Memory.hpp"

namespace Mivra {

class BoundType;
class EventData;
class EventHandler;

// The link of a delegate in its sender's list for one event name.
struct SenderLink : Vorn::LinkBase {};
// The link of a delegate in its receiver's list of incoming delegates.
struct ReceiverLink : Vorn::LinkBase {};

// One connection from a sender's event name to a receiver. A delegate sits in two lists at
// once, its sender's list for the name and its receiver's incoming list, and leaves both when
// it is destroyed. A delegate whose links point at themselves is linked nowhere.
class EventDelegate : public SenderLink, public ReceiverLink {
public:
    // Every kind of delegate fits in this many bytes: a send clones each delegate into a slot
    // of this size.
    static constexpr size_t CloneSlotSize = 128;

    EventDelegate& operator=(const EventDelegate&) = delete;
    virtual ~EventDelegate();

    // Calls the handler; the answer is the number of handlers that handled the event.
    virtual int Invoke(EventData* event) = 0;
    // Copy-constructs this delegate, linked nowhere, into memory of CloneSlotSize bytes aligned
    // like std::max_align_t, and answers the copy.
    virtual EventDelegate* Clone(void* memory) const = 0;
    // The object the delegate is bound to.
    virtual void* GetThisObject() const = 0;

    BoundType* EventType() const { return eventType; }

protected:
    explicit EventDelegate(BoundType* eventType = nullptr) : eventType(eventType) {}
    // A copy records the same event type and starts linked nowhere.
    EventDelegate(const EventDelegate& other) : SenderLink(), ReceiverLink(), eventType(other.eventType) {}

    template <typename Kind>
    static EventDelegate* CloneInto(void* memory, const Kind& delegate) {
        static_assert(sizeof(Kind) <= CloneSlotSize, "an event delegate must fit the clone slot of a send");
        static_assert(alignof(Kind) <= alignof(std::max_align_t), "an event delegate must fit the clone slot of a send");
        return new (memory) Kind(delegate);
    }

private:
    // The script type of the connection's event class, recorded for the script side when the
    // delegate is made; null when none was given. A script function's connection hands it no
    // event of another class.
    BoundType* eventType;
};

// Calls a member function of the receiving object with the event cast to EventClass.
template <typename Receiver, typename EventClass>
class MemberFunctionEventDelegate final : public EventDelegate {
public:
    using Function = void (Receiver::*)(EventClass*);

    MemberFunctionEventDelegate(Function function, Receiver* receiver, BoundType* eventType)
        : EventDelegate(eventType), function(function), receiver(receiver) {}

    int Invoke(EventData* event) override {
        (receiver->*function)(static_cast<EventClass*>(event));
        return 1;
    }
    EventDelegate* Clone(void* memory) const override { return CloneInto(memory, *this); }
    void* GetThisObject() const override { return receiver; }

private:
    Function function;
    Receiver* receiver;
};

// Calls a free function with the event cast to EventClass.
template <typename EventClass>
class StaticFunctionEventDelegate final : public EventDelegate {
public:
    using Function = void (*)(EventClass*);

    StaticFunctionEventDelegate(Function function, BoundType* eventType) : EventDelegate(eventType), function(function) {}

    int Invoke(EventData* event) override {
        function(static_cast<EventClass*>(event));
        return 1;
    }
    EventDelegate* Clone(void* memory) const override { return CloneInto(memory, *this); }
    void* GetThisObject() const override { return reinterpret_cast<void*>(function); }

private:
    Function function;
};

// Sends the event again on another handler, under the name it is being sent with.
class ForwardingEventDelegate final : public EventDelegate {
public:
    // Records the core event type.
    explicit ForwardingEventDelegate(EventHandler* target);

    // The number of the target's handlers that handled the event; 0 for a null event or when
    // nothing is connected on the target under the event's name.
    int Invoke(EventData* event) override;
    EventDelegate* Clone(void* memory) const override { return CloneInto(memory, *this); }
    void* GetThisObject() const override { return target; }

private:
    EventHandler* target;
};

}  // namespace Mivra
