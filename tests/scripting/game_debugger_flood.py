"""Clients that press the game's debugger on 127.0.0.1:8006 while the game shows its menu, where no
script runs and so nothing takes in what the debugger receives. One client connects and floods the
debugger with text frames until its sending is held back (or it has sent them all); then a hundred
more clients connect at once, each waiting to be closed, before its handshake or after it. The
client then creates the file "flooded" in the folder given as the only argument, waits for the game
to create the file "measured" there, and stays connected until the game ends and closes the
connection. Prints one line per thing it saw; every wait is bounded, by a time that only a hang runs
out."""

import asyncio
import collections
import os
import resource
import sys

import websockets

URL = "ws://127.0.0.1:8006/"
STEP_SECONDS = 30
FLOOD_BYTES = 96 << 20
FRAME_BYTES = 64 << 10
# A frame that has not gone after this long is held back by the game.
HELD_BACK_SECONDS = 2
CLIENTS = 100


async def connect():
    return await websockets.connect(URL, open_timeout=STEP_SECONDS, close_timeout=1, ping_interval=None)


async def flood(connection):
    frame = "x" * FRAME_BYTES
    for _ in range(FLOOD_BYTES // FRAME_BYTES):
        try:
            await asyncio.wait_for(connection.send(frame), HELD_BACK_SECONDS)
        except asyncio.TimeoutError:
            return "held back"
    return "sent whole"


async def knock():
    """What came of one more client: closed, before its handshake or after it, kept open, or not
    answered at all."""
    try:
        connection = await connect()
    except asyncio.TimeoutError:
        return "not answered"
    except (websockets.exceptions.InvalidHandshake, OSError, EOFError):
        return "closed"
    try:
        await asyncio.wait_for(connection.recv(), STEP_SECONDS)
        return "sent a message"
    except websockets.exceptions.ConnectionClosed:
        return "closed"
    except asyncio.TimeoutError:
        return "kept open"
    finally:
        connection.transport.abort()


async def wait_for_file(path):
    for _ in range(STEP_SECONDS * 10):
        if os.path.exists(path):
            return True
        await asyncio.sleep(0.1)
    return False


async def talk(folder):
    flooding = await connect()
    print("flood", await flood(flooding))
    outcomes = collections.Counter(await asyncio.gather(*(knock() for _ in range(CLIENTS))))
    for outcome, count in sorted(outcomes.items()):
        print(count, "clients", outcome)
    open(os.path.join(folder, "flooded"), "w").close()
    if not await wait_for_file(os.path.join(folder, "measured")):
        print("the game did not measure")
    try:
        while True:
            await asyncio.wait_for(flooding.recv(), STEP_SECONDS)
    except websockets.exceptions.ConnectionClosed:
        print("closed by the game")
    except asyncio.TimeoutError:
        print("not closed by the game")


def main():
    # The game may run under a tight limit of descriptors, which this process inherits.
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    asyncio.run(asyncio.wait_for(talk(sys.argv[1]), 6 * STEP_SECONDS))


if __name__ == "__main__":
    main()
