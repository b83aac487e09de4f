"""What the clients that start the game program share: the game started as its player starts it, in
a folder whose first level runs the probe of Assets/Scripts/Probes.mv, with its debugger on
127.0.0.1:8006 unless asked otherwise; the lines of the probe marked by a comment; the debugger's
messages; and the end of the game by a signal, SIGTERM unless another is given. Every wait is
bounded."""

import asyncio
import contextlib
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


@contextlib.contextmanager
def started_game(program, folder, debugger=True, stdin=subprocess.DEVNULL):
    """The game process and the path of the file its standard output and error go to; killed at
    the end if it is still running. Its debugger is switched off unless debugger is true; stdin is
    what its standard input reads, as subprocess takes it."""
    environment = {name: value for name, value in os.environ.items() if name != "QUORRIN_SCRIPT_DEBUGGER"}
    if not debugger:
        environment["QUORRIN_SCRIPT_DEBUGGER"] = "off"
    with tempfile.NamedTemporaryFile("w+", suffix=".err") as errors:
        game = subprocess.Popen([program], cwd=folder, env=environment, stdin=stdin, stdout=errors, stderr=errors)
        try:
            yield game, errors.name
        finally:
            if game.poll() is None:
                game.kill()
                game.wait()


def wait_for_line(path, text):
    end = time.monotonic() + STEP_SECONDS
    while time.monotonic() < end:
        with open(path, encoding="utf-8", errors="replace") as lines:
            if text in lines.read():
                return True
        time.sleep(0.05)
    return False


def marked_line(folder, mark):
    """The number of the probe's line that ends in "// @mark"."""
    with open(os.path.join(folder, "Assets/Scripts/Probes.mv"), encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            if line.rstrip().endswith("// @" + mark):
                return number
    raise ValueError(f"the probe has no line marked // @{mark}")


async def connect():
    """A connection, once the game listens."""
    end = time.monotonic() + STEP_SECONDS
    while True:
        try:
            return await websockets.connect(URL, open_timeout=STEP_SECONDS, close_timeout=1, ping_interval=None,
                                            max_size=None)
        except ConnectionRefusedError:
            if time.monotonic() > end:
                raise
            await asyncio.sleep(0.1)


async def receive(connection, message_type=None):
    """The next message, or the next of the type."""
    while True:
        message = json.loads(await asyncio.wait_for(connection.recv(), STEP_SECONDS))
        if message_type is None or message["MessageType"] == message_type:
            return message


async def send(connection, message_type, **members):
    await connection.send(json.dumps({"MessageType": message_type, **members}))


async def probe_root(connection):
    """The "CodeData" of the probe's script, from the explorer the game sends on connecting."""
    explorer = await receive(connection, "UpdateExplorer")
    [probes] = [root for root in explorer["Roots"] if root["Name"].endswith("Probes.mv")]
    return probes["CodeData"]


async def stop_at(connection, folder, mark):
    """Sets a breakpoint on the probe's line marked so and waits until the game stands there."""
    await send(connection, "ChangeBreakpoint", CodeData=await probe_root(connection), Line=marked_line(folder, mark),
               Action="Add")
    return await receive(connection, "SetExecutionPoint")


async def end_game(game, ending=signal.SIGTERM):
    """Asks the game to end with the signal; says how long it took, or that it did not end."""
    signalled = time.monotonic()
    game.send_signal(ending)
    try:
        status = await asyncio.to_thread(game.wait, STEP_SECONDS)
    except subprocess.TimeoutExpired:
        return "the game did not end"
    return f"ended with status {status} after {time.monotonic() - signalled:.3f} s"


def play_with_arguments(play):
    """Runs play(game, folder, argument, errors) with the game program, its folder and the argument
    given on the command line, in that order."""
    program, folder, argument = sys.argv[1], sys.argv[2], sys.argv[3]
    with started_game(program, folder) as (game, errors):
        asyncio.run(asyncio.wait_for(play(game, folder, argument, errors), 3 * STEP_SECONDS))
