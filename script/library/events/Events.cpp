#include "script/library/events/Events.hpp"

#include "script/library/core/Binding.hpp"
#include "script/library/events/MivraEventDelegate.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "support/EventHandler.hpp"

namespace Mivra {

using Vorn::String;

namespace {

constexpr const char InvalidSender[] = "The sender was not a valid event handler and cannot send or receive events";
constexpr const char NullSender[] = "The sender must not be null";

// The event handler of the object a handle refers to; null when there is no object or its types
// give no handler.
EventHandler* HandlerOf(const Handle& handle) { return GetEventHandler(handle.StoredType, handle.Dereference()); }

// The failure text for a sender without an event handler, or null when it has one.
const char* CheckSender(const Handle& sender, EventHandler*& handler) {
    if (sender.Dereference() == nullptr) return NullSender;
    handler = HandlerOf(sender);
    return handler == nullptr ? InvalidSender : nullptr;
}

// Send(sender : AnyHandle, eventName : String, event : EventData) : Integer, the number of
// connections that handled the event.
void Send(Call& call, ExceptionReport& report) {
    const Handle& sender = *call.GetHandlePointer(0);
    const Handle& eventHandle = *call.GetHandlePointer(2);
    auto* event = static_cast<EventData*>(eventHandle.Dereference());
    EventHandler* handler = nullptr;
    const char* failure = event == nullptr ? "The event being sent must not be null" : CheckSender(sender, handler);
    int32_t handled = 0;
    if (failure != nullptr) {
        call.GetState()->ThrowException(report, String(failure));
    } else {
        ScriptSentEvent sent(eventHandle);
        handled = EventSend(handler, call.Get<String>(1), event);
    }
    call.Set(Call::ReturnIndex, handled);
}

// The failure text for a callback that cannot handle events, or null when it can; its receiver
// is the event handler of its object, or for a static function the global event receiver.
const char* CheckCallback(const Delegate& callback, EventHandler*& receiver) {
    Function* function = callback.CalledFunction;
    if (function == nullptr) return "The callback must not be null";
    const DelegateType* signature = function->FunctionType;
    if (!IsSame(signature->Return, Core::GetVoidType()))
        return "The callback must not return a value (the return type must be Void)";
    if (signature->Parameters.Size() != 1) return "The callback must take only one parameter, the EventData";
    if (!Type::IsDerivedOrSame(signature->Parameters[0]->ParameterType, TypeId<EventData>()))
        return "The callback's parameter must be an EventData or inherit from it";
    if (function->This == nullptr) {
        receiver = &GlobalEventReceiver();
        return nullptr;
    }
    if (callback.This.Dereference() == nullptr)
        return "The callback's object (the receiver) was null, and the function was not a static function";
    receiver = HandlerOf(callback.This);
    return receiver == nullptr ? "The receiver was not a valid event handler and cannot send or receive events"
                               : nullptr;
}

// Connect(sender : AnyHandle, eventName : String, callback : delegate ()).
void Connect(Call& call, ExceptionReport& report) {
    const Handle& sender = *call.GetHandlePointer(0);
    const auto& callback = *static_cast<const Delegate*>(call.GetArgumentPointer(2, DelegateSize, nullptr, 0, 0));
    EventHandler* receiver = nullptr;
    EventHandler* handler = nullptr;
    const char* failure = CheckCallback(callback, receiver);
    if (failure == nullptr) failure = CheckSender(sender, handler);
    if (failure != nullptr) {
        call.GetState()->ThrowException(report, String(failure));
        return;
    }
    EventConnect(handler, call.Get<String>(1), new MivraEventDelegate(callback, call.GetState()), receiver);
}

Function* AddStatic(LibraryBuilder& builder, BoundType* owner, const char* name, Function::NativeCallback native,
                    Type* lastParameter, const char* parameterNames, Type* result) {
    ParameterList parameters;
    parameters.PushBack(DelegateParameter{String(), Core::GetInstance().AnyHandleType});
    parameters.PushBack(DelegateParameter{String(), TypeId<String>()});
    parameters.PushBack(DelegateParameter{String(), lastParameter});
    Binding::NameParameters(parameters, parameterNames);
    return builder.AddBoundFunction(owner, String(name), native, parameters, result, LibraryBuilder::StaticOption,
                                    NativeVirtualInfo{});
}

}  // namespace

void BindEvents(LibraryBuilder& builder, BoundType* type) {
    AddStatic(builder, type, "Send", Send, TypeId<EventData>(), "sender, eventName, event", TypeId<int32_t>());
    AddStatic(builder, type, "Connect", Connect, Core::GetInstance().DefaultDelegateType,
              "sender, eventName, callback", Core::GetVoidType());
}

}  // namespace Mivra
