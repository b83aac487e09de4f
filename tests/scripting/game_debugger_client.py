"""A debugger client against the game on 127.0.0.1:8006, started while the game stands at the end
of its first frame; its next frame raises a script exception, which holds the game until a
debugger resumes it. The client first tries the handshake of a web page of another host, which the
game must refuse, then connects as a debugger, prints the name of every root of the explorer,
resumes the game and stays connected until the game ends and closes the connection. Prints one
line per thing it saw; every wait is bounded. Once resumed, it creates the file "resumed" in the
folder given as the only argument, so that the game may end: messages still on their way when the
game ends are not delivered."""

import asyncio
import json
import os
import sys

import websockets

URL = "ws://127.0.0.1:8006/"
STEP_SECONDS = 30


async def foreign_origin():
    """What the game answers to a page of another host."""
    try:
        connection = await websockets.connect(URL, origin="http://example.com", open_timeout=STEP_SECONDS,
                                              ping_interval=None)
    except (websockets.exceptions.InvalidHandshake, OSError, EOFError):
        return "refused"
    await connection.close()
    return "accepted"


async def receive(connection):
    return json.loads(await asyncio.wait_for(connection.recv(), STEP_SECONDS))


async def talk(folder):
    print("foreign origin", await foreign_origin())
    connection = await websockets.connect(URL, origin="http://127.0.0.1", open_timeout=STEP_SECONDS,
                                          close_timeout=STEP_SECONDS, ping_interval=None)
    explorer = await receive(connection)
    print(explorer["MessageType"])
    for root in explorer["Roots"]:
        print("root", root["Name"])
    # The game pauses at the exception whether this client came before it or after.
    await connection.send(json.dumps({"MessageType": "Resume"}))
    while True:
        message = await receive(connection)
        if message["MessageType"] == "SetExecutionPoint":
            await connection.send(json.dumps({"MessageType": "Resume"}))
        elif message["MessageType"] == "ClearExecutionPoint":
            print("resumed", flush=True)
            open(os.path.join(folder, "resumed"), "w").close()
            break
    try:
        while True:
            await receive(connection)
    except websockets.exceptions.ConnectionClosed:
        print("closed by the game")


def main():
    asyncio.run(asyncio.wait_for(talk(sys.argv[1]), 4 * STEP_SECONDS))


if __name__ == "__main__":
    main()
