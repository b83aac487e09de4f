"""Starts the game program given as the first argument in the folder given as the second, where its
first level runs the probe of Assets/Scripts/Probes.mv, and plays the debugger case named by the
third argument against it on 127.0.0.1:8006; then ends the game with SIGTERM. Probe lines are named
by the marks at their ends ("// @break"). Prints one line per thing it saw; every wait is bounded.

Cases:
- "deleting-getter": stopped at "break", reads the probe's Selfish and Reader, objects whose getters
  delete the object they are called on, and Selfish again.
- "endless-getter": stopped at "break", reads the probe's Looper, whose getter never returns, then
  reads it again and asks the game to end while that query runs; how long the game took to end.
- "late-client": connects only once the probe's exception waits for a debugger.
- "numbers": sends numbers that 32 bits cannot hold, and empty and blank messages, while the game
  runs; then waits a while for anything else the game sends.
- "step-out-of-destructor": stopped at "destructor", steps out of each destruction of the probe's
  objects, one in the middle of Update and one at its end."""

import asyncio
import json

import websockets

from game_program import (STEP_SECONDS, WAITING_LINE, connect, end_game, marked_line, play_with_arguments, probe_root,
                          receive, send, stop_at, wait_for_line)

# How long the "numbers" case waits for what the game might still send.
QUIET_SECONDS = 1


def marks(folder):
    """The probe's marks by their line numbers."""
    with open(f"{folder}/Assets/Scripts/Probes.mv", encoding="utf-8") as source:
        return {number: line.rstrip().rsplit("// @", 1)[1]
                for number, line in enumerate(source, 1) if "// @" in line}


async def print_values(connection, expression):
    await send(connection, "QueryExpression", Expression=expression, QueryId=1)
    values = (await receive(connection, "QueryResult"))["Values"]
    print(expression, "has", len(values), "values", flush=True)
    for value in values:
        print(" ", value["Property"], "=", value["Value"], flush=True)


async def deleting_getter(game, folder, errors):
    connection = await connect()
    await stop_at(connection, folder, "break")
    for expression in ("this.Selfish", "this.Reader", "this.Selfish"):
        await print_values(connection, expression)


async def endless_getter(game, folder, errors):
    connection = await connect()
    await stop_at(connection, folder, "break")
    await print_values(connection, "this.Looper")
    await send(connection, "QueryExpression", Expression="this.Looper", QueryId=2)
    # The game runs the getter.
    await asyncio.sleep(0.3)
    print(await end_game(game), flush=True)


async def late_client(game, folder, errors):
    if not await asyncio.to_thread(wait_for_line, errors, WAITING_LINE):
        print("the game did not wait at the exception", flush=True)
        return
    connection = await connect()
    lines = marks(folder)
    for _ in range(3):
        message = await receive(connection)
        kind = message["MessageType"]
        if kind == "Output":
            print(kind, repr(message["Text"]), "at", lines.get(message["Line"]), flush=True)
        elif kind == "SetExecutionPoint":
            print(kind, "at", lines.get(message["Line"]), flush=True)
        else:
            print(kind, flush=True)
    await send(connection, "Resume")
    await receive(connection, "ClearExecutionPoint")
    print("resumed", flush=True)


async def debugger_output(connection, seconds=STEP_SECONDS):
    """The text of the next "Output" that the debugger itself writes, which names no script line."""
    while True:
        message = await asyncio.wait_for(receive(connection), seconds)
        if message["MessageType"] != "Output" or "Line" not in message:
            return message.get("Text", "then " + message["MessageType"] + "\n")


async def numbers(game, folder, errors):
    connection = await connect()
    code = await probe_root(connection)
    line = marked_line(folder, "break")
    too_large_hash = {"CodeHash": code["CodeHash"] + 2**32}
    refused = [
        {"MessageType": "ChangeBreakpoint", "CodeData": code, "Line": 2**32 + line, "Action": "Add"},
        {"MessageType": "ChangeBreakpoint", "CodeData": code, "Line": 2**64 + line, "Action": "Add"},
        {"MessageType": "ChangeBreakpoint", "CodeData": too_large_hash, "Line": line, "Action": "Add"},
        {"MessageType": "ViewExplorerItem", "CodeData": too_large_hash},
        {"MessageType": "QueryExpression", "Expression": "this", "QueryId": 2**32 + 1},
    ]
    for message in refused:
        await connection.send(json.dumps(message))
        print(await debugger_output(connection), end="", flush=True)
    for blank in ("", " \t\r\n "):
        await connection.send(blank)
        print(await debugger_output(connection), end="", flush=True)
    try:
        while True:
            print(await debugger_output(connection, QUIET_SECONDS), end="", flush=True)
    except asyncio.TimeoutError:
        print("nothing else", flush=True)


async def describe_stop(connection, lines):
    """Where the game stopped: the function and the marked line, newest frame first."""
    stack = (await receive(connection, "SetExecutionPoint"))["CallStack"]
    return " from ".join(f"{entry['Text']} at {lines.get(entry.get('Line'))}" for entry in stack)


async def step_out_of_destructor(game, folder, errors):
    connection = await connect()
    lines = marks(folder)
    await send(connection, "ChangeBreakpoint", CodeData=await probe_root(connection),
               Line=marked_line(folder, "destructor"), Action="Add")
    print("stopped in", await describe_stop(connection, lines), flush=True)
    for command in ("StepOut", "Resume", "StepOut"):
        await send(connection, command)
        print(command, "stopped in", await describe_stop(connection, lines), flush=True)


CASES = {
    "deleting-getter": deleting_getter,
    "endless-getter": endless_getter,
    "late-client": late_client,
    "numbers": numbers,
    "step-out-of-destructor": step_out_of_destructor,
}


async def play(game, folder, case, errors):
    try:
        await CASES[case](game, folder, errors)
    except (websockets.exceptions.ConnectionClosed, asyncio.TimeoutError) as failure:
        print("the case broke off:", repr(failure), flush=True)
        # Whether the game had ended by itself, and what it said, tell why.
        if game.poll() is not None:
            with open(errors, encoding="utf-8", errors="replace") as said:
                print(f"the game had ended with status {game.returncode}; its error output ends:\n"
                      + said.read()[-3000:], flush=True)
    if game.poll() is None:
        await end_game(game)


def main():
    play_with_arguments(play)


if __name__ == "__main__":
    main()
