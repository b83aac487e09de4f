"""A real WebSocket client for the server tests: talks to the server on 127.0.0.1 at the port
given as the only argument and prints one line per thing it saw. Every wait is bounded, by a time
that only a hang runs out."""

import asyncio
import sys

import websockets

STEP_SECONDS = 30
TOTAL_SECONDS = 120


async def receive(connection):
    return await asyncio.wait_for(connection.recv(), STEP_SECONDS)


async def talk(port):
    uri = f"ws://127.0.0.1:{port}/"
    first = await websockets.connect(uri, open_timeout=STEP_SECONDS, close_timeout=STEP_SECONDS,
                                     ping_interval=None)
    print("greeting", await receive(first))
    await first.send("hello")
    print("reply", await receive(first))

    # The pong must carry the ping's payload, or this wait is never answered.
    pong = await first.ping(b"ping payload")
    await asyncio.wait_for(pong, STEP_SECONDS)
    print("pong")

    # Sent in two fragments, answered as one message.
    await first.send(["frag", "mented"])
    print("reply", await receive(first))

    # What a web page of another site would send.
    try:
        await websockets.connect(uri, origin="http://example.com", open_timeout=STEP_SECONDS,
                                 close_timeout=STEP_SECONDS, ping_interval=None)
        print("foreign origin served")
    except websockets.InvalidHandshake:
        print("foreign origin refused")

    second = await websockets.connect(uri, origin="http://127.0.0.1", open_timeout=STEP_SECONDS,
                                      close_timeout=STEP_SECONDS, ping_interval=None)
    print("second open")
    try:
        await receive(second)
        print("second received")
    except websockets.ConnectionClosed:
        print("second closed")

    await first.send("still here")
    print("reply", await receive(first))
    await first.close(code=1000, reason="done")
    print("closed", first.close_code, first.close_reason)


def main():
    asyncio.run(asyncio.wait_for(talk(int(sys.argv[1])), TOTAL_SECONDS))


if __name__ == "__main__":
    main()
