#pragma once

#include "script/vm/Delegate.hpp"
#include "script/vm/ExecutableState.hpp"
#include "support/EventDelegate.hpp"

namespace Mivra {

class EventData;
class Handle;

// An event connection that calls a script function (or any function reached through a script
// delegate) on the state it was made in. It holds a counted reference to the function's object,
// which it keeps alive while connected, and is listed in its state, whose destruction deletes it.
class MivraEventDelegate final : public EventDelegate, public ScriptConnectionLink {
public:
    // Records the type of the function's one parameter as the event type.
    MivraEventDelegate(const Delegate& callback, ExecutableState* state);
    // A copy for one send, linked nowhere and not listed in the state.
    MivraEventDelegate(const MivraEventDelegate& other);
    // Leaves every list before the reference to the object goes, since that may destroy the
    // object and with it the lists.
    ~MivraEventDelegate() override;

    // Calls the function with the event as its argument in a report of its own: 1 when it
    // returned without an exception, else 0. The exception goes no further. 0 without calling
    // when an instance function's object is gone, and, with an exception reported as the
    // function's own would be, when the event is not of the class the function takes.
    int Invoke(EventData* event) override;
    EventDelegate* Clone(void* memory) const override { return CloneInto(memory, *this); }
    // The function's object; null for a static function or a vanished object.
    void* GetThisObject() const override { return callback.This.Dereference(); }

private:
    // The handle by which the function receives the event: the one script code sends it by, or
    // an uncounted pointer handle typed as the event's native class.
    Handle EventArgument(EventData* event) const;

    Delegate callback;
    ExecutableState* state;
};

// Marks the event that script code is sending, for the time of the send, so that the script
// functions it reaches receive it through the sender's own counted handle. Other events reach
// them through uncounted pointer handles.
class ScriptSentEvent {
public:
    explicit ScriptSentEvent(const Handle& event);
    ScriptSentEvent(const ScriptSentEvent&) = delete;
    ScriptSentEvent& operator=(const ScriptSentEvent&) = delete;
    ~ScriptSentEvent();

    // The handle by which script code sends the event; null when no script sends it.
    static const Handle* Find(const EventData* event);

private:
    const Handle& event;
    ScriptSentEvent* outer;
};

}  // namespace Mivra
