"""Starts the game program given as the first argument in the folder given as the second, where its
first level runs the probe of Assets/Scripts/Probes.mv, and ends it with a signal while script code
or a level's loading holds it, as the case named by the third argument says; a case may end in
":SIGINT" for that signal in place of SIGTERM. Prints one line per thing it saw, among them how long
the game took to end after the signal; every wait is bounded.

Cases:
- "spin": the debugger is off; the probe's Update, once it has written "spinning", loops for ever.
- "spin-debugger": the same with the debugger on and no client.
- "spin-client": the same with a client connected.
- "spin-paused": the same with a client that pauses the game in the loop and then goes away.
- "endless-destructor": the debugger is off (on with "endless-destructor-debugger"); the probe
  writes "playing", and the level's unload that the quit starts runs a destructor that never ends.
- "console-read": the debugger is off and standard input a pipe held open; the probe's Update, once
  it has written "reading", reads the console for ever.
- "console-read-destructor": the same input; the probe writes "playing", and the level's unload that
  the quit starts runs a destructor that reads the console for ever.
- "console-read-query": the debugger is on and standard input a pipe held open; a client stopped at
  "// @break" reads "this.R", whose getter "Line" reads the console.
- "loading": the debugger is off; the first level is a grid of 5000 x 5000 cells, which takes
  long to read."""

import asyncio
import os
import signal
import subprocess
import sys

import websockets

from game_program import STEP_SECONDS, connect, end_game, receive, send, started_game, stop_at, wait_for_line

# The cells of the level that takes long to read, more than a level can have.
LOADING_CELLS = 5000
# How long the game runs on after the line that the case waits for, before the signal.
SETTLE_SECONDS = 0.5


def said(output, text):
    with open(output, encoding="utf-8", errors="replace") as lines:
        return text in lines.read()


async def wait_and_say(output, line):
    if not await asyncio.to_thread(wait_for_line, output, line):
        print(f"the game did not write {line!r}", flush=True)
        return False
    print(f"the game wrote {line!r}", flush=True)
    await asyncio.sleep(SETTLE_SECONDS)
    return True


async def spin(game, folder, output):
    return await wait_and_say(output, "spinning")


async def spin_client(game, folder, output):
    connection = await connect()
    await receive(connection, "UpdateExplorer")
    if not await wait_and_say(output, "spinning"):
        return False
    return connection


async def spin_paused(game, folder, output):
    connection = await spin_client(game, folder, output)
    if not connection:
        return False
    await send(connection, "Pause")
    await receive(connection, "SetExecutionPoint")
    print("paused", flush=True)
    await connection.close()
    print("the client left", flush=True)
    await asyncio.sleep(SETTLE_SECONDS)
    return True


async def endless_destructor(game, folder, output):
    return await wait_and_say(output, "playing")


async def reading(game, folder, output):
    return await wait_and_say(output, "reading")


async def console_read_query(game, folder, output):
    connection = await connect()
    await stop_at(connection, folder, "break")
    await send(connection, "QueryExpression", Expression="this.R", QueryId=1)
    values = (await receive(connection, "QueryResult"))["Values"]
    print("this.R:", ", ".join(f"{value['Property']} = {value['Value']!r}" for value in values), flush=True)
    return connection


def write_loading_level(folder):
    """Makes the first level a grid of LOADING_CELLS x LOADING_CELLS empty cells."""
    head = ('{"width": %d, "height": %d, "tilewidth": 512, "tileheight": 512, "layers": [{"name": "TargetLayer", '
            '"data": [' % (LOADING_CELLS, LOADING_CELLS))
    with open(os.path.join(folder, "Assets/Levels/Halcorn_Splash_Screen.json"), "wb") as level:
        level.write(head.encode())
        level.write(b"0," * (LOADING_CELLS * LOADING_CELLS - 1) + b"0]}]}")


async def loading(game, folder, output):
    return await wait_and_say(output, "System Initialized")


CASES = {
    "spin": (spin, False),
    "spin-debugger": (spin, True),
    "spin-client": (spin_client, True),
    "spin-paused": (spin_paused, True),
    "endless-destructor": (endless_destructor, False),
    "endless-destructor-debugger": (endless_destructor, True),
    "console-read": (reading, False),
    "console-read-destructor": (endless_destructor, False),
    "console-read-query": (console_read_query, True),
    "loading": (loading, False),
}


async def play(game, folder, case, ending, output):
    """Runs the case up to its signal, then ends the game; a connection the case keeps stays open
    until the game has ended."""
    try:
        held = await CASES[case][0](game, folder, output)
    except (websockets.exceptions.ConnectionClosed, asyncio.TimeoutError) as failure:
        print("the case broke off:", repr(failure), flush=True)
        return
    if not held:
        return
    print(await end_game(game, ending), flush=True)
    if said(output, "The script was stopped because its host is shutting down"):
        print("a script was stopped", flush=True)
    if said(output, "more cells than a level can have"):
        print("the level was refused", flush=True)


def main():
    program, folder, argument = sys.argv[1], sys.argv[2], sys.argv[3]
    case, _, signal_name = argument.partition(":")
    ending = getattr(signal, signal_name or "SIGTERM")
    if case == "loading":
        write_loading_level(folder)
    debugger = CASES[case][1]
    stdin = subprocess.PIPE if case.startswith("console-read") else subprocess.DEVNULL
    with started_game(program, folder, debugger, stdin) as (game, output):
        asyncio.run(asyncio.wait_for(play(game, folder, case, ending, output), 3 * STEP_SECONDS))


if __name__ == "__main__":
    main()
