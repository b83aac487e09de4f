"""Starts the game program given as the first argument in the folder given as the second, where its
first level runs the probe, and asks it to end with SIGTERM while its debugger holds it in a pause.
The third argument says which pause: "exception", where the probe's exception waits for a debugger
and no client ever connects, or "breakpoint", where a client on 127.0.0.1:8006 has stopped the probe
at the line that ends in "// @break" of Assets/Scripts/Probes.mv. Prints one line per thing it saw,
among them how long the game took to end after the signal; every wait is bounded."""

import asyncio
import json
import os
import signal
import subprocess
import sys
import tempfile
import time

import websockets

URL = "ws://127.0.0.1:8006/"
STEP_SECONDS = 60
WAITING_LINE = "it waits for a debugger on 127.0.0.1:8006"


def wait_for_line(path, text):
    end = time.monotonic() + STEP_SECONDS
    while time.monotonic() < end:
        with open(path, encoding="utf-8", errors="replace") as lines:
            if text in lines.read():
                return True
        time.sleep(0.05)
    return False


def breakpoint_line(folder):
    with open(os.path.join(folder, "Assets/Scripts/Probes.mv"), encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            if line.rstrip().endswith("// @break"):
                return number
    raise ValueError("the probe has no line marked // @break")


async def receive(connection, message_type):
    while True:
        message = json.loads(await asyncio.wait_for(connection.recv(), STEP_SECONDS))
        if message["MessageType"] == message_type:
            return message


async def stop_at_breakpoint(folder):
    """Connects once the game listens, stops the probe at its breakpoint and answers the connection."""
    end = time.monotonic() + STEP_SECONDS
    while True:
        try:
            connection = await websockets.connect(URL, open_timeout=STEP_SECONDS, close_timeout=1, ping_interval=None)
            break
        except ConnectionRefusedError:
            if time.monotonic() > end:
                raise
            await asyncio.sleep(0.1)
    explorer = await receive(connection, "UpdateExplorer")
    [probes] = [root for root in explorer["Roots"] if root["Name"].endswith("Probes.mv")]
    await connection.send(json.dumps({"MessageType": "ChangeBreakpoint", "CodeData": probes["CodeData"],
                                      "Line": breakpoint_line(folder), "Action": "Add"}))
    await receive(connection, "SetExecutionPoint")
    print("stopped at the breakpoint", flush=True)
    return connection


async def after_signal(connection):
    """What the client sees once the game was signalled: the pause ends, then the connection."""
    seen = []
    await receive(connection, "ClearExecutionPoint")
    seen.append("the pause ended")
    try:
        while True:
            await asyncio.wait_for(connection.recv(), STEP_SECONDS)
    except websockets.exceptions.ConnectionClosed:
        seen.append("closed by the game")
    return seen


async def signal_in_pause(game, folder, pause, errors):
    if pause == "exception":
        if not await asyncio.to_thread(wait_for_line, errors, WAITING_LINE):
            print("the game did not wait at the exception", flush=True)
            return
        print("waiting at the exception", flush=True)
        client = None
    else:
        connection = await stop_at_breakpoint(folder)
        client = asyncio.create_task(after_signal(connection))
    # The game stands in the debugger's pause loop.
    await asyncio.sleep(0.5)
    signalled = time.monotonic()
    game.send_signal(signal.SIGTERM)
    try:
        status = await asyncio.to_thread(game.wait, STEP_SECONDS)
    except subprocess.TimeoutExpired:
        print("the game did not end", flush=True)
        return
    print(f"ended with status {status} after {time.monotonic() - signalled:.3f} s", flush=True)
    if client is not None:
        for seen in await asyncio.wait_for(client, STEP_SECONDS):
            print(seen, flush=True)


def main():
    program, folder, pause = sys.argv[1], sys.argv[2], sys.argv[3]
    environment = {name: value for name, value in os.environ.items() if name != "QUORRIN_SCRIPT_DEBUGGER"}
    with tempfile.NamedTemporaryFile("w+", suffix=".err") as errors:
        game = subprocess.Popen([program], cwd=folder, env=environment, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=errors)
        try:
            asyncio.run(asyncio.wait_for(signal_in_pause(game, folder, pause, errors.name), 3 * STEP_SECONDS))
        finally:
            if game.poll() is None:
                game.kill()
                game.wait()


if __name__ == "__main__":
    main()
