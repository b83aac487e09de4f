"""Plays the debugger session of the guide to scripting the game against the game on
127.0.0.1:8006. Usage: guide_debugger_client.py GUIDE FOLDER

The session is the guide's blocks marked "json to-debugger" (sent as they stand) and "json
from-debugger" (the next message the debugger sends must be this JSON value), in the order of the
guide. Prints the first message that differs from the guide, or how many messages went as the
guide shows them. The client creates the file "connected" in FOLDER once it is connected, and
"done" once it has printed what it found, so that the game may go on; every wait is bounded."""

import asyncio
import json
import os
import re
import sys

import websockets

URL = "ws://127.0.0.1:8006/"
STEP_SECONDS = 30
FENCE = re.compile(r"^```json (to|from)-debugger\s*$")


def session(guide):
    """[(direction, line of the fence, text)] of the guide's session, in order."""
    steps = []
    lines = open(guide, encoding="utf-8").read().split("\n")
    number = 0
    while number < len(lines):
        fence = FENCE.match(lines[number])
        number += 1
        if not fence:
            continue
        start = number
        while lines[number] != "```":
            number += 1
        steps.append((fence.group(1), start, "\n".join(lines[start:number])))
    return steps


async def play(connection, steps):
    """What the session found."""
    for direction, line, text in steps:
        if direction == "to":
            await connection.send(text)
            continue
        received = json.loads(await asyncio.wait_for(connection.recv(), STEP_SECONDS))
        if received != json.loads(text):
            return f"the message of line {line} differs; the debugger sent:\n{json.dumps(received, indent=2)}"
    return f"{len(steps)} messages as the guide shows them"


def mark(folder, name):
    open(os.path.join(folder, name), "w").close()


async def talk(guide, folder):
    steps = session(guide)
    connection = await websockets.connect(URL, origin="http://127.0.0.1", open_timeout=STEP_SECONDS,
                                          ping_interval=None)
    mark(folder, "connected")
    try:
        print(await play(connection, steps), flush=True)
    finally:
        mark(folder, "done")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    asyncio.run(asyncio.wait_for(talk(sys.argv[1], sys.argv[2]), 6 * STEP_SECONDS))


if __name__ == "__main__":
    main()
