#include "script/debugger/ThreadedWebSocketListener.hpp"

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

uint32_t ThreadedWebSocketListener::AcceptThread(void* parameter) {
    auto& self = *static_cast<ThreadedWebSocketListener*>(parameter);
    while (!self.IsClosing() && self.AcceptConnection()) {
    }
    return 0;
}

bool ThreadedWebSocketListener::AcceptConnection() {
    auto* connection = new ThreadedWebSocketConnection;
    WebSocketEvent event;
    listener.Accept(event.Status, connection->Blocking());
    if (!event.Status.failed && SetPendingConnection(connection)) {
        connection->Blocking().Handshake(event.Status, handshakeTimeLimitMilliseconds);
        SetPendingConnection(nullptr);
    }

    if (IsClosing()) {
        // Whatever the accept or the handshake met, it was Close that ended it.
        delete connection;
        return false;
    }
    if (!event.Status.failed) {
        event.Connection = connection;
        connection->StartThreads();
        Queue(event);
        return true;
    }

    delete connection;
    int32_t errorCode = event.Status.errorCode;
    // Code 0 is a refused handshake; a client that reset its connection is simply gone.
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

bool ThreadedWebSocketListener::SetPendingConnection(ThreadedWebSocketConnection* connection) {
    connectionLock.Enter();
    bool refused = connection != nullptr && closing;
    if (!refused) {
        pendingConnection = connection;
    }
    connectionLock.Leave();
    return !refused;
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

    // Shutting the sockets down wakes the accept thread from a blocked accept or handshake
    // read; they are closed only once it has ended.
    Vorn::Status listenerStatus;
    Vorn::Status pendingStatus;
    connectionLock.Enter();
    closing = true;
    socket.Shutdown(listenerStatus);
    if (pendingConnection != nullptr) {
        pendingConnection->Blocking().GetSocket().Shutdown(pendingStatus);
        if (IsLostConnectionError(pendingStatus.errorCode)) {
            pendingStatus = Vorn::Status();
        }
    }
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
        } else {
            EventSend(this, WebSocketEventName::Error(), &event);
        }
    }
    RaiseError(this, listenerStatus);
    RaiseError(this, pendingStatus);
}

}  // namespace Mivra
