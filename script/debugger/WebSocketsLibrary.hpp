#pragma once

#include "script/types/StaticLibrary.hpp"
#include "script/types/TypeId.hpp"

namespace Mivra {

class WebSocketEvent;

// The static library "WebSockets": the bound type of the WebSocket server's event record, so
// that event connections can record and compare its type. It holds exactly that one type.
class WebSockets : public StaticLibrary {
public:
    // The singleton, made on first use and destroyed at process exit.
    static WebSockets& GetInstance();

private:
    // Named "WebSockets", built after the Core library, with the setup function of its type.
    WebSockets();
};

template <>
NativeType& NativeTypeOf<WebSocketEvent>();

}  // namespace Mivra
