#include "script/debugger/ThreadedWebSocketListener.hpp"

#include <algorithm>

#include "script/debugger/ThreadedWebSocketConnection.hpp"
#include "support/Array.hpp"

namespace Mivra {

namespace {

void RaiseError(EventHandler* sender, const Vorn::Status& status) {
    if (status.failed) {
        WebSocketEvent error;
        error.Status = status;
        EventSend(sender, WebSocketEventName::Error(), &error);
    }
}

}  // namespace

ThreadedWebSocketListener::~ThreadedWebSocketListener() {
    Close();
    // An accept thread started without a listening socket may not have noticed it yet.
    acceptThread.WaitForCompletion();
}

void ThreadedWebSocketListener::StartAcceptThread() {
    acceptThread.Initialize(AcceptThread, this, "WebSocketAccept");
    acceptThread.Resume();
}

// The pending clients are closed when the thread ends.
uint32_t ThreadedWebSocketListener::AcceptThread(void* parameter) {
    auto& self = *static_cast<ThreadedWebSocketListener*>(parameter);
    if (self.IsClosing()) {
        return 0;
    }
    // Waiting for the listening socket and the pending clients at once, the thread accepts only
    // when a client is there, so the socket need never block it.
    WebSocketEvent event;
    self.listener.GetSocket().SetNonBlocking(event.Status);
    if (event.Status.failed) {
        self.Queue(event);
        return 0;
    }
    std::vector<PendingHandshake> pending;
    while (!self.IsClosing() && self.ServeClients(pending)) {
    }
    return 0;
}

bool ThreadedWebSocketListener::ServeClients(std::vector<PendingHandshake>& pending) {
    std::vector<const Vorn::Socket*> sockets{&listener.GetSocket()};
    Clock::time_point firstDeadline = Clock::time_point::max();
    for (const PendingHandshake& client : pending) {
        sockets.push_back(&client.connection->Blocking().GetSocket());
        firstDeadline = std::min(firstDeadline, client.deadline);
    }
    int32_t wait = -1;
    if (!pending.empty()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(firstDeadline - Clock::now()).count();
        wait = static_cast<int32_t>(std::clamp<decltype(left)>(left, 0, handshakeTimeLimitMilliseconds));
    }
    std::unique_ptr<bool[]> ready(new bool[sockets.size()]);
    WebSocketEvent waitEvent;
    Vorn::Socket::WaitToReceive(waitEvent.Status, sockets.data(), ready.get(), static_cast<uint32_t>(sockets.size()),
                                wait);
    if (IsClosing()) {
        return false;
    }
    if (waitEvent.Status.failed) {
        Queue(waitEvent);
        return false;
    }

    // The clients whose handshakes end now leave pending in their order, the others keep theirs.
    const Clock::time_point now = Clock::now();
    std::vector<PendingHandshake> waiting;
    for (size_t i = 0; i < pending.size(); ++i) {
        PendingHandshake& client = pending[i];
        WebSocketEvent event;
        if (ready[i + 1]) {
            if (!client.connection->Blocking().ContinueHandshake(event.Status)) {
                waiting.push_back(std::move(client));
                continue;
            }
        } else if (now < client.deadline) {
            waiting.push_back(std::move(client));
            continue;
        } else {
            WebSocketHandshake::Refuse(event.Status,
                                       Vorn::String::Format("The client did not complete its request within %u ms",
                                                            handshakeTimeLimitMilliseconds));
        }
        if (!EndHandshake(std::move(client.connection), event)) {
            return false;
        }
    }
    pending = std::move(waiting);
    return !ready[0] || AcceptWaitingClients(pending);
}

bool ThreadedWebSocketListener::AcceptWaitingClients(std::vector<PendingHandshake>& pending) {
    for (;;) {
        auto connection = std::make_unique<ThreadedWebSocketConnection>();
        WebSocketEvent event;
        listener.Accept(event.Status, connection->Blocking());
        if (event.Status.failed) {
            const int32_t errorCode = event.Status.errorCode;
            // No client waits any more, or the one that did has gone again.
            if (errorCode == Platform::WouldBlockError || IsLostConnectionError(errorCode)) {
                return true;
            }
            // A failure that Close brought about is no news to anyone.
            if (!IsClosing()) {
                Queue(event);
            }
            return false;
        }
        if (pending.size() == MaximumPendingHandshakes) {
            pending.erase(pending.begin());
        }
        pending.push_back({std::move(connection), Clock::now() + std::chrono::milliseconds(handshakeTimeLimitMilliseconds)});
    }
}

bool ThreadedWebSocketListener::EndHandshake(std::unique_ptr<ThreadedWebSocketConnection> connection,
                                             WebSocketEvent& event) {
    if (!event.Status.failed) {
        if (connectionsHandedOut < maximumConnections) {
            ++connectionsHandedOut;
            event.Connection = connection.release();
            event.Connection->StartThreads();
            Queue(event);
        }
        return true;
    }
    // Code 0 is a refused handshake; a client that reset its connection is simply gone.
    const int32_t errorCode = event.Status.errorCode;
    if (errorCode == 0 || IsLostConnectionError(errorCode)) {
        return true;
    }
    Queue(event);
    return false;
}

void ThreadedWebSocketListener::Queue(const WebSocketEvent& event) {
    events.Append(event);
    if (queuedCallback != nullptr) queuedCallback(queuedCallbackOwner);
}

bool ThreadedWebSocketListener::IsClosing() {
    connectionLock.Enter();
    bool result = closing || !listener.GetSocket().IsOpen();
    connectionLock.Leave();
    return result;
}

void ThreadedWebSocketListener::Update() {
    // Tested before the queue is taken, so that what the thread queued before it ended is
    // raised before the listener closes.
    bool threadEnded = !acceptThread.IsActive();

    Vorn::Array<WebSocketEvent> taken;
    events.TakeAll(taken);
    for (WebSocketEvent& event : taken) {
        const Vorn::String& name =
            event.Connection != nullptr ? WebSocketEventName::AcceptedConnection() : WebSocketEventName::Error();
        EventSend(this, name, &event);
    }

    if (threadEnded) {
        Close();
    }
}

void ThreadedWebSocketListener::Close() {
    Vorn::Socket& socket = listener.GetSocket();
    if (!socket.IsOpen()) {
        return;
    }

    // Shutting the socket down wakes the accept thread from its wait; the socket is closed only
    // once the thread has ended.
    Vorn::Status listenerStatus;
    connectionLock.Enter();
    closing = true;
    socket.Shutdown(listenerStatus);
    connectionLock.Leave();

    acceptThread.WaitForCompletion();
    socket.Close(listenerStatus);
    closing = false;

    // A connection accepted while Close began was never handed out; it goes with the listener.
    Vorn::Array<WebSocketEvent> taken;
    events.TakeAll(taken);
    for (WebSocketEvent& event : taken) {
        if (event.Connection != nullptr) {
            delete event.Connection;
            ReleaseConnection();
        } else {
            EventSend(this, WebSocketEventName::Error(), &event);
        }
    }
    RaiseError(this, listenerStatus);
}

}  // namespace Mivra
