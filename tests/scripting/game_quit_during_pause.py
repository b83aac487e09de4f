"""Starts the game program given as the first argument in the folder given as the second, where its
first level runs the probe, and asks it to end with SIGTERM while its debugger holds it in a pause.
The third argument says which pause: "exception", where the probe's exception waits for a debugger
and no client ever connects, or "breakpoint", where a client on 127.0.0.1:8006 has stopped the probe
at the line that ends in "// @break" of Assets/Scripts/Probes.mv. Prints one line per thing it saw,
among them how long the game took to end after the signal; every wait is bounded."""

import asyncio

import websockets

from game_program import (STEP_SECONDS, WAITING_LINE, connect, end_game, play_with_arguments, receive, stop_at,
                          wait_for_line)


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
        connection = await connect()
        await stop_at(connection, folder, "break")
        print("stopped at the breakpoint", flush=True)
        client = asyncio.create_task(after_signal(connection))
    # The game stands in the debugger's pause loop.
    await asyncio.sleep(0.5)
    ended = await end_game(game)
    print(ended, flush=True)
    if client is not None and ended.startswith("ended"):
        for seen in await asyncio.wait_for(client, STEP_SECONDS):
            print(seen, flush=True)


def main():
    play_with_arguments(signal_in_pause)


if __name__ == "__main__":
    main()
