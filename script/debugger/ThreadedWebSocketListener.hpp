#pragma once

#include <cstdint>

#include "script/debugger/BlockingWebSocketListener.hpp"
#include "script/debugger/WebSocketEvent.hpp"
#include "script/debugger/WebSocketEventQueue.hpp"
#include "support/CriticalSection.hpp"
#include "support/EventHandler.hpp"
#include "support/Socket.hpp"
#include "support/Thread.hpp"

namespace Mivra {

class ThreadedWebSocketConnection;

// The accepting side of the WebSocket server. Its owner opens the listening socket and starts
// the accept thread, which accepts clients and performs their handshakes; each connection
// made, and a failure that ends the thread, waits in a queue until the owner's thread pumps
// the listener with Update, which raises "WebSocketAcceptedConnection" or "WebSocketError".
class ThreadedWebSocketListener : public EventHandler {
public:
    // How long a client may take to send its whole upgrade request: the accept thread serves
    // one client at a time, so one that sends nothing must not keep the others out.
    static constexpr uint32_t DefaultHandshakeTimeLimitMilliseconds = 3000;
    // Called on the accept thread each time it has queued something for the pump.
    using QueuedCallback = void (*)(void* owner);

    ThreadedWebSocketListener() = default;
    // Closes the listener and waits for the accept thread.
    ~ThreadedWebSocketListener() override;

    // Opened by the owner with Socket::Listen before the accept thread starts.
    Vorn::Socket& ListeningSocket() { return listener.GetSocket(); }
    const Vorn::Socket& ListeningSocket() const { return listener.GetSocket(); }
    // Creates the accept thread, "WebSocketAccept", and lets it run. With no listening socket
    // open it ends at once.
    void StartAcceptThread();
    // Changes the handshake's time limit; only before the accept thread starts.
    void SetHandshakeTimeLimit(uint32_t milliseconds) { handshakeTimeLimitMilliseconds = milliseconds; }
    // Lets an owner that pumps only on demand learn when a pump has something to raise; only
    // before the accept thread starts.
    void SetQueuedCallback(QueuedCallback callback, void* owner) {
        queuedCallback = callback;
        queuedCallbackOwner = owner;
    }

    static uint32_t AcceptThread(void* listener);

    // The pump: raises the queued events in order, and closes the listener once the accept
    // thread has ended.
    void Update();

    // When the listening socket is open: stops the accept thread, also in the middle of a
    // handshake, waits for it, closes the socket, deletes the connections it made that were
    // never pumped, and raises "WebSocketError" for each failure on the way.
    void Close();

private:
    // Accepts one client and queues what came of it; answers false when the thread must end.
    bool AcceptConnection();
    // Queues the event for the pump and tells the owner.
    void Queue(const WebSocketEvent& event);
    // Makes connection the pending one; answers false, leaving nothing pending, once the
    // listener is closing.
    bool SetPendingConnection(ThreadedWebSocketConnection* connection);
    bool IsClosing();

    // The connection whose handshake runs, so that Close can wake it; null otherwise.
    ThreadedWebSocketConnection* pendingConnection = nullptr;
    // Guards pendingConnection and closing, and the accept loop's test of the socket.
    Vorn::CriticalSection connectionLock;
    // Set by Close: the accept thread ends, and what it accepts from then on is dropped.
    bool closing = false;
    WebSocketEventQueue events;
    uint32_t handshakeTimeLimitMilliseconds = DefaultHandshakeTimeLimitMilliseconds;
    QueuedCallback queuedCallback = nullptr;
    void* queuedCallbackOwner = nullptr;
    Vorn::Thread acceptThread;
    BlockingWebSocketListener listener;
};

}  // namespace Mivra
