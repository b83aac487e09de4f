#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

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
// the accept thread, which accepts clients and performs their handshakes, all of them side by
// side; each connection made, and a failure that ends the thread, waits in a queue until the
// owner's thread pumps the listener with Update, which raises "WebSocketAcceptedConnection" or
// "WebSocketError".
//
// The owner may go a long time without pumping (the game pumps only while scripts run), so what
// the listener holds meanwhile is bounded: at most MaximumPendingHandshakes clients in their
// handshakes, and at most the owner's maximum of connections handed out, counting those still in
// the queue. A client beyond that maximum is closed right after its handshake, before it has
// any thread of its own.
class ThreadedWebSocketListener : public EventHandler {
public:
    // How long a client may take to send its whole upgrade request.
    static constexpr uint32_t DefaultHandshakeTimeLimitMilliseconds = 3000;
    // The most clients whose handshakes run at once. A client beyond them ends the handshake of
    // the one that has waited longest, so that clients that never complete their requests cannot
    // keep out one that does.
    static constexpr uint32_t MaximumPendingHandshakes = 32;
    // Called on the accept thread each time it has queued something for the pump.
    using QueuedCallback = void (*)(void* owner);

    explicit ThreadedWebSocketListener(uint32_t maximumConnections) : maximumConnections(maximumConnections) {}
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
    // Tells the listener that the owner has deleted a connection it was handed, which makes room
    // for another.
    void ReleaseConnection() { --connectionsHandedOut; }

    static uint32_t AcceptThread(void* listener);

    // The pump: raises the queued events in order, and closes the listener once the accept
    // thread has ended.
    void Update();

    // When the listening socket is open: stops the accept thread, also in the middle of
    // handshakes, waits for it, closes the socket, deletes the connections it made that were
    // never pumped, and raises "WebSocketError" for the failure to shut the socket down.
    void Close();

private:
    using Clock = std::chrono::steady_clock;
    // A client whose handshake has not ended yet.
    struct PendingHandshake {
        std::unique_ptr<ThreadedWebSocketConnection> connection;
        Clock::time_point deadline;
    };

    // Waits for clients and for what the pending ones send, and serves them; answers false when
    // the thread must end.
    bool ServeClients(std::vector<PendingHandshake>& pending);
    // Accepts every client waiting on the listening socket into pending; false when the thread
    // must end.
    bool AcceptWaitingClients(std::vector<PendingHandshake>& pending);
    // Hands out a connection whose handshake has succeeded, or closes it: when the handshake
    // failed, or when the owner has its maximum of connections. Queues a failure that ends the
    // thread and answers false.
    bool EndHandshake(std::unique_ptr<ThreadedWebSocketConnection> connection, WebSocketEvent& event);
    // Queues the event for the pump and tells the owner.
    void Queue(const WebSocketEvent& event);
    bool IsClosing();

    // Guards closing and the accept loop's test of the socket.
    Vorn::CriticalSection connectionLock;
    // Set by Close: the accept thread ends, and what it accepts from then on is dropped.
    bool closing = false;
    WebSocketEventQueue events;
    const uint32_t maximumConnections;
    // The connections handed out, in the queue or to the owner, that the owner has not released.
    // Raised by the accept thread only.
    std::atomic<uint32_t> connectionsHandedOut{0};
    uint32_t handshakeTimeLimitMilliseconds = DefaultHandshakeTimeLimitMilliseconds;
    QueuedCallback queuedCallback = nullptr;
    void* queuedCallbackOwner = nullptr;
    Vorn::Thread acceptThread;
    BlockingWebSocketListener listener;
};

}  // namespace Mivra
