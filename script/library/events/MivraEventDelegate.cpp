/*
 * Carries an event from the event system into a script function and turns the outcome into 1 or 0.
 * Invoke gets the argument handle from EventArgument, checks its type against the one taken from
 * the callback's parameter, and runs the call. ScriptSentEvent objects form a stack per thread,
 * which EventArgument searches so that an event sent by script arrives through the sender's own
 * handle.
 */
#include "script/library/events/MivraEventDelegate.hpp"

#include "script/types/BoundType.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/CallFrame.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/HandleManager.hpp"
#include "support/EventData.hpp"

namespace Mivra {

namespace {

thread_local ScriptSentEvent* innermostSentEvent = nullptr;

// The function must have a first parameter of a handle type, since nothing is checked here.
BoundType* ParameterTypeOf(const Delegate& callback) {
    return Type::GetHandleType(callback.CalledFunction->FunctionType->Parameters[0]->ParameterType);
}

}  // namespace

MivraEventDelegate::MivraEventDelegate(const Delegate& callback, ExecutableState* state)
    : EventDelegate(ParameterTypeOf(callback)), callback(callback), state(state) {
    state->ScriptConnections.PushBack(this);
}

MivraEventDelegate::MivraEventDelegate(const MivraEventDelegate& other)
    : EventDelegate(other), ScriptConnectionLink(), callback(other.callback), state(other.state) {}

MivraEventDelegate::~MivraEventDelegate() {
    static_cast<SenderLink*>(this)->Unlink();
    static_cast<ReceiverLink*>(this)->Unlink();
    static_cast<ScriptConnectionLink*>(this)->Unlink();
}

int MivraEventDelegate::Invoke(EventData* event) {
    if (callback.CalledFunction->This != nullptr && callback.This.Dereference() == nullptr) return 0;
    ExceptionReport report;
    Handle argument = EventArgument(event);
    // A null event leaves the stored type null, so it skips this test and reaches the function as
    // a null handle.
    if (argument.StoredType != nullptr && !IsA(argument.StoredType, EventType())) {
        // The function would read the event as its parameter's class, which this one is not.
        Vorn::String message =
            Vorn::String::Format("The event of type '%s' cannot be handled by a callback that takes a '%s'",
                                 argument.StoredType->Name.Data(), EventType()->Name.Data());
        state->ThrowException(report, message);
        return 0;
    }
    {
        // The inner scope destroys the call before the report is read.
        Call call(callback, state);
        call.GetFrame()->Flags |= CallFrame::ParametersUnchecked | 1u;
        call.SetHandleUnchecked(0, argument);
        call.Invoke(report);
    }
    return report.HasPendingException() ? 0 : 1;
}

Handle MivraEventDelegate::EventArgument(EventData* event) const {
    if (const Handle* sent = ScriptSentEvent::Find(event)) return *sent;
    Handle pointer;
    if (event != nullptr) {
        pointer.StoredType = event->GetDerivedType();
        pointer.Manager = state->GlobalPointers;
        pointer.Manager->ObjectToHandle(event, pointer);
    }
    return pointer;
}

// Keeps a reference to the handle, which must outlive this object.
ScriptSentEvent::ScriptSentEvent(const Handle& event) : event(event), outer(innermostSentEvent) {
    innermostSentEvent = this;
}

// Restores the enclosing send, which is right only if nested objects are destroyed in reverse
// order of construction.
ScriptSentEvent::~ScriptSentEvent() { innermostSentEvent = outer; }

const Handle* ScriptSentEvent::Find(const EventData* event) {
    for (const ScriptSentEvent* sent = innermostSentEvent; sent != nullptr; sent = sent->outer)
        if (sent->event.Dereference() == event) return &sent->event;
    return nullptr;
}

}  // namespace Mivra
