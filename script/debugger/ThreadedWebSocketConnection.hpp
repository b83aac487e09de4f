#pragma once

#include <atomic>
#include <cstdint>

#include "script/debugger/BlockingWebSocketConnection.hpp"
#include "script/debugger/ReceiveBudget.hpp"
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

    // The pump: raises the events the threads have produced, in order, as far as the budget
    // allows (all of them without one), and answers pings and close frames. Closes the
    // connection once the client can be answered no more: when a read has failed, when the send
    // thread has ended, or when the client stopped reading (after a "WebSocketError" saying so);
    // what the client sent and waits then is dropped unraised. Closes it too once the client
    // has ended its side and all it sent has been raised.
    void Update(ReceiveBudget* budget = nullptr);

    // When the socket is open: ends both directions, drops the packets queued to be sent, waits
    // for both threads, closes the socket, drops what was received and not raised yet, then
    // raises "WebSocketError" for each failure on the way and "WebSocketDisconnected". Does
    // nothing on a closed connection.
    void Close();

    bool IsOpen() const { return connection.GetSocket().IsOpen(); }
    BlockingWebSocketConnection& Blocking() { return connection; }

private:
    // Raises the queued events, in order, while they can be answered and the budget allows.
    void RaiseQueued(ReceiveBudget* budget);
    // Raises one event the threads produced, or answers it.
    void Raise(WebSocketEvent& event);
    void RaiseError(const Vorn::Status& status);
    // Whether what the client sent can still be answered: not after a failed read (the client
    // reset the connection, or broke the protocol) nor once nothing more can be sent to it.
    bool CanAnswer() const { return !readFailed.load() && sendThread.IsActive() && !overflowed.load(); }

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
    // Set by the receive thread when its read failed, before it queues the failure.
    std::atomic<bool> readFailed{false};
    // Set by Close, under the outgoing lock; the send thread ends when it wakes to find it set,
    // and the receive thread once it has queued the packet it was reading.
    std::atomic<bool> closing{false};
    // Signalled, under the outgoing lock, when a packet is queued and when the connection closes.
    Vorn::OsEvent sendEvent;
    BlockingWebSocketConnection connection;
};

}  // namespace Mivra
