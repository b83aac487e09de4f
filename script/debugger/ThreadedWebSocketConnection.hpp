#pragma once

#include <atomic>
#include <cstdint>

#include "script/debugger/BlockingWebSocketConnection.hpp"
#include "script/debugger/WebSocketEvent.hpp"
#include "script/debugger/WebSocketEventQueue.hpp"
#include "support/Array.hpp"
#include "support/CriticalSection.hpp"
#include "support/EventHandler.hpp"
#include "support/OsEvent.hpp"
#include "support/String.hpp"
#include "support/Thread.hpp"

namespace Mivra {

// A client connection of the WebSocket server. A receive thread reads frames and a send thread
// writes queued packets; everything they produce waits in a queue until the owner's thread
// pumps the connection with Update, which raises "WebSocketReceivedData", "WebSocketError"
// and "WebSocketDisconnected" on it. Made by the accept thread, then owned by the server.
class ThreadedWebSocketConnection : public EventHandler {
public:
    // The most the packets waiting for the send thread may take, each counted as its payload
    // and its record. A client that does not read what it is sent (a ping flood that never
    // reads its pongs) fills it and is then closed.
    static constexpr uint64_t MaximumQueuedBytes = 16u << 20;
    // The most the received packets waiting for the pump may take, counted alike, before the
    // receive thread reads the next frame. Once they take that much, the thread reads nothing
    // more until the pump has taken them in, so a client that sends while nothing pumps (the
    // game's menus run no script) waits with the rest in its own socket. The queue holds at
    // most this and the one frame read last.
    static constexpr uint64_t MaximumIncomingBytes = 16u << 20;

    ThreadedWebSocketConnection();
    // Closes the connection first, so both threads have ended before anything is freed.
    ~ThreadedWebSocketConnection() override;

    // Starts the send thread, then the receive thread. Called once, after the handshake.
    void StartThreads();

    static uint32_t ReceiveThread(void* connection);
    static uint32_t SendThread(void* connection);

    // Queues one packet for the send thread. A packet that would take the queue past its
    // maximum is dropped, and the next pump closes the connection.
    void SendPacket(const Vorn::String& data, WebSocketPacketType packetType);

    // The pump: raises the events the threads have produced, answers pings and close frames,
    // and closes the connection once either thread has ended or the client stopped reading
    // (after a "WebSocketError" saying so).
    void Update();

    // When the socket is open: ends both directions, drops the queued packets, waits for both
    // threads, closes the socket, then raises "WebSocketError" for each failure on the way and
    // "WebSocketDisconnected". Does nothing on a closed connection.
    void Close();

    bool IsOpen() const { return connection.GetSocket().IsOpen(); }
    BlockingWebSocketConnection& Blocking() { return connection; }

private:
    void RaiseError(const Vorn::Status& status);

    Vorn::Thread receiveThread;
    // Filled by both threads: received packets, and the failure that ends the send thread.
    WebSocketEventQueue incoming;
    // Signalled when the pump has taken the incoming packets in and when the connection closes;
    // the receive thread waits on it while the packets take their maximum.
    Vorn::OsEvent roomEvent;
    Vorn::Thread sendThread;
    // Guards outgoing, queuedBytes and closing, and the setting of overflowed.
    Vorn::CriticalSection outgoingLock;
    // Packets waiting for the send thread, each its payload and packet type.
    Vorn::Array<WebSocketEvent> outgoing;
    // What the packets in outgoing take, as MaximumQueuedBytes counts it.
    uint64_t queuedBytes = 0;
    // Set, under the outgoing lock, when a packet did not fit the queue; the pump reads it
    // without the lock.
    std::atomic<bool> overflowed{false};
    // Set by Close, under the outgoing lock; the send thread ends when it wakes to find it set,
    // and the receive thread stops waiting for room.
    std::atomic<bool> closing{false};
    // Signalled, under the outgoing lock, when a packet is queued and when the connection closes.
    Vorn::OsEvent sendEvent;
    BlockingWebSocketConnection connection;
};

}  // namespace Mivra
