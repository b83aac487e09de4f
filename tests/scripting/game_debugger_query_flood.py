"""A client that floods the game's debugger on 127.0.0.1:8006 with small queries, pipelined, and never
reads an answer: 16 MiB of them, or as many as the game takes before it holds the rest back (or
closes the connection); then it leaves abruptly. At once the next client connects, trying again
while the game still holds the first, until it has the explorer and the answer to a query. Prints
one line per thing it saw, among them how long the next client waited from the first one's leaving
to its answer; every wait is bounded, by a time that only a hang runs out."""

import asyncio
import base64
import json
import os
import socket
import struct
import time

import websockets

HOST = "127.0.0.1"
PORT = 8006
URL = f"ws://{HOST}:{PORT}/"
STEP_SECONDS = 60
FLOOD_BYTES = 16 << 20
# A flood that makes no progress for this long is held back by the game.
HELD_BACK_SECONDS = 2
QUERY = {"MessageType": "QueryExpression", "Expression": "dt"}


def frame(payload):
    """A masked text frame; a mask of zeros leaves the payload as it is."""
    length = len(payload)
    if length < 126:
        header = struct.pack("!BB", 0x81, 0x80 | length)
    elif length < 1 << 16:
        header = struct.pack("!BBH", 0x81, 0x80 | 126, length)
    else:
        header = struct.pack("!BBQ", 0x81, 0x80 | 127, length)
    return header + b"\0\0\0\0" + payload


def handshake(connection):
    """Whether the game switched protocols; then also the bytes that came after its reply."""
    key = base64.b64encode(os.urandom(16)).decode()
    connection.sendall(f"GET / HTTP/1.1\r\nHost: {HOST}:{PORT}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                       f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n".encode())
    reply = b""
    while b"\r\n\r\n" not in reply:
        received = connection.recv(4096)
        if not received:
            return False, b""
        reply += received
    return reply.startswith(b"HTTP/1.1 101"), reply[reply.index(b"\r\n\r\n") + 4:]


def flood():
    connection = socket.create_connection((HOST, PORT), timeout=STEP_SECONDS)
    switched, after_reply = handshake(connection)
    if not switched:
        return "refused"
    # The explorer comes once the game has taken the client in, maybe with the reply.
    if not after_reply:
        connection.recv(1)
    queries = []
    size = 0
    while size < FLOOD_BYTES:
        queries.append(frame(json.dumps({**QUERY, "QueryId": len(queries)}).encode()))
        size += len(queries[-1])
    data = memoryview(b"".join(queries))
    connection.settimeout(HELD_BACK_SECONDS)
    sent = 0
    try:
        while sent < len(data):
            sent += connection.send(data[sent:sent + (1 << 16)])
        outcome = "sent whole"
    except socket.timeout:
        outcome = "held back"
    except OSError:
        outcome = "closed by the game"
    # Gone with a reset, leaving every answer unread.
    connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    connection.close()
    return outcome


async def next_client():
    """Seconds from now until a client has the explorer and its answer."""
    start = time.monotonic()
    while time.monotonic() - start < STEP_SECONDS:
        try:
            connection = await websockets.connect(URL, open_timeout=STEP_SECONDS, close_timeout=1, ping_interval=None)
        except (OSError, asyncio.TimeoutError, websockets.exceptions.InvalidHandshake, EOFError):
            await asyncio.sleep(0.01)
            continue
        try:
            explorer = json.loads(await asyncio.wait_for(connection.recv(), STEP_SECONDS))
            if explorer["MessageType"] != "UpdateExplorer":
                return None
            await connection.send(json.dumps({**QUERY, "QueryId": 1}))
            while json.loads(await asyncio.wait_for(connection.recv(), STEP_SECONDS))["MessageType"] != "QueryResult":
                pass
            return time.monotonic() - start
        except websockets.exceptions.ConnectionClosed:
            # Closed after its handshake: the game still held the first client.
            continue
        finally:
            connection.transport.abort()
    return None


def main():
    try:
        outcome = flood()
    except OSError as failure:
        outcome = f"failed: {failure!r}"
    print("flood", outcome, flush=True)
    seconds = asyncio.run(asyncio.wait_for(next_client(), 2 * STEP_SECONDS))
    if seconds is None:
        print("the next client was not served", flush=True)
    else:
        print(f"the next client was served after {seconds:.3f} s", flush=True)


if __name__ == "__main__":
    main()
