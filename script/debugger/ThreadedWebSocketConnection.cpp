#include "script/debugger/ThreadedWebSocketConnection.hpp"

namespace Mivra {

ThreadedWebSocketConnection::ThreadedWebSocketConnection() {
    sendEvent.Create();
    roomEvent.Create();
}

ThreadedWebSocketConnection::~ThreadedWebSocketConnection() {
    Close();
}

void ThreadedWebSocketConnection::StartThreads() {
    receiveThread.Initialize(ReceiveThread, this, "WebSocketReceive");
    sendThread.Initialize(SendThread, this, "WebSocketSend");
    sendThread.Resume();
    receiveThread.Resume();
}

uint32_t ThreadedWebSocketConnection::ReceiveThread(void* parameter) {
    auto& self = *static_cast<ThreadedWebSocketConnection*>(parameter);
    for (;;) {
        WebSocketEvent event;
        event.Connection = &self;
        event.PacketType = self.connection.ReadPacket(event.Status, event.Data);
        if (event.Status.failed) {
            self.readFailed = true;
        }
        self.incoming.Append(event);
        if (event.PacketType == WebSocketPacketType::None) {
            return 0;
        }
        while (self.incoming.QueuedBytes() >= MaximumIncomingBytes && !self.closing) {
            self.roomEvent.Wait();
        }
        // A closing connection raises nothing more: the thread ends without reading what the
        // socket still holds, which may be megabytes, so that Close waits for it no longer.
        if (self.closing) {
            return 0;
        }
    }
}

uint32_t ThreadedWebSocketConnection::SendThread(void* parameter) {
    auto& self = *static_cast<ThreadedWebSocketConnection*>(parameter);
    Vorn::Array<WebSocketEvent> taken;
    for (;;) {
        self.sendEvent.Wait();
        self.outgoingLock.Enter();
        if (self.closing) {
            self.outgoingLock.Leave();
            return 0;
        }
        // Taken whole, so that the lock is held for no longer than a swap.
        taken.Swap(self.outgoing);
        self.queuedBytes = 0;
        self.outgoingLock.Leave();

        for (const WebSocketEvent& packet : taken) {
            WebSocketEvent result;
            result.Connection = &self;
            self.connection.WritePacket(result.Status, packet.Data.Data(), packet.Data.Size(), packet.PacketType);
            if (result.Status.failed) {
                self.incoming.Append(result);
                return 0;
            }
            if (packet.PacketType == WebSocketPacketType::Close) {
                return 0;
            }
        }
        taken.Clear();
    }
}

void ThreadedWebSocketConnection::SendPacket(const Vorn::String& data, WebSocketPacketType packetType) {
    WebSocketEvent packet;
    packet.Data = data;
    packet.PacketType = packetType;
    outgoingLock.Enter();
    if (queuedBytes + QueuedSize(packet) > MaximumQueuedBytes) {
        overflowed = true;
    } else {
        outgoing.PushBack(packet);
        queuedBytes += QueuedSize(packet);
        // Signalling under the lock keeps a signal from outliving the packets it announced.
        sendEvent.Signal();
    }
    outgoingLock.Leave();
}

void ThreadedWebSocketConnection::Update(ReceiveBudget* budget) {
    // Tested before the queue is taken, so that what the receive thread queued before it ended
    // is raised before the connection closes.
    const bool receiveEnded = !receiveThread.IsActive();

    if (!incoming.IsEmpty()) {
        RaiseQueued(budget);
    }

    const bool clientNotReading = overflowed.load();
    if (clientNotReading && IsOpen()) {
        Vorn::Status status;
        WebSocketHandshake::Refuse(status, Vorn::String::Format("The client does not read what it is sent: more than "
                                                                "%llu bytes wait for it",
                                                                static_cast<unsigned long long>(MaximumQueuedBytes)));
        RaiseError(status);
    }
    if (!CanAnswer() || (receiveEnded && incoming.IsEmpty())) {
        Close();
    }
}

// The debugger pumps before every instruction of a watched script, mostly with nothing queued,
// so the caller skips this when the queue is empty.
void ThreadedWebSocketConnection::RaiseQueued(ReceiveBudget* budget) {
    bool tookAny = false;
    WebSocketEvent event;
    while (CanAnswer() && !incoming.IsEmpty() && (budget == nullptr || budget->Allows()) && incoming.TakeNext(event)) {
        tookAny = true;
        Raise(event);
    }
    if (tookAny) {
        roomEvent.Signal();
    }
}

void ThreadedWebSocketConnection::Raise(WebSocketEvent& event) {
    if (event.Status.failed) {
        if (!IsLostConnectionError(event.Status.errorCode)) {
            EventSend(this, WebSocketEventName::Error(), &event);
        }
        return;
    }
    switch (event.PacketType) {
        case WebSocketPacketType::Text:
        case WebSocketPacketType::Binary:
            EventSend(this, WebSocketEventName::ReceivedData(), &event);
            break;
        case WebSocketPacketType::Close:
            SendPacket(event.Data, WebSocketPacketType::Close);
            break;
        case WebSocketPacketType::Ping:
            SendPacket(event.Data, WebSocketPacketType::Pong);
            break;
        default:
            break;
    }
}

void ThreadedWebSocketConnection::Close() {
    if (!IsOpen()) {
        return;
    }
    Vorn::Socket& socket = connection.GetSocket();
    Vorn::Status shutdownStatus;
    socket.Shutdown(shutdownStatus);
    if (IsLostConnectionError(shutdownStatus.errorCode)) {
        // A peer that has already gone leaves nothing to shut down.
        shutdownStatus = Vorn::Status();
    }

    outgoingLock.Enter();
    outgoing.Clear();
    queuedBytes = 0;
    closing = true;
    sendEvent.Signal();
    outgoingLock.Leave();
    roomEvent.Signal();

    // The shutdown has woken the receive thread's read; the socket is closed only once no
    // thread can use it any more.
    sendThread.WaitForCompletion();
    receiveThread.WaitForCompletion();
    Vorn::Status closeStatus;
    socket.Close(closeStatus);

    // What the client sent and was not raised yet can no longer be answered; the failures the
    // threads met are still told.
    Vorn::Array<WebSocketEvent> failures;
    incoming.DropAllButFailures(failures);
    for (WebSocketEvent& failure : failures) {
        Raise(failure);
    }
    RaiseError(shutdownStatus);
    RaiseError(closeStatus);
    WebSocketEvent disconnected;
    disconnected.Connection = this;
    EventSend(this, WebSocketEventName::Disconnected(), &disconnected);
}

void ThreadedWebSocketConnection::RaiseError(const Vorn::Status& status) {
    if (status.failed) {
        WebSocketEvent error;
        error.Connection = this;
        error.Status = status;
        EventSend(this, WebSocketEventName::Error(), &error);
    }
}

}  // namespace Mivra
