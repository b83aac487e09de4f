/*
 * Describes the event record to the script type system and registers it through a library
 * singleton, whose constructor queues the type's setup.
 */
#include "script/debugger/WebSocketsLibrary.hpp"

#include "script/debugger/WebSocketEvent.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/CoreLibraryTypes.hpp"

namespace Mivra {

namespace {

StaticLibrary& WebSocketsOwner() { return WebSockets::GetInstance(); }

}  // namespace

template <>
NativeType& NativeTypeOf<WebSocketEvent>() {
    // The initializer asks for the EventData type first, as this one points to it; later calls
    // return the same object.
    static NativeType type{"WebSocketEvent", static_cast<int32_t>(sizeof(WebSocketEvent)), BoundType::ReferenceType,
                           &NativeTypeOf<EventData>(), WebSocketsOwner, nullptr};
    return type;
}

WebSockets::WebSockets() : StaticLibrary(Vorn::String("WebSockets")) {
    Dependencies.PushBack(&Core::GetInstance());
    AddSetupFunction(SetupType<WebSocketEvent>);
}

WebSockets& WebSockets::GetInstance() {
    static WebSockets instance;
    return instance;
}

}  // namespace Mivra
