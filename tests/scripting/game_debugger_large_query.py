"""A client that asks the running game's debugger on 127.0.0.1:8006 for the probe component's values
("this") while the game plays, where the probe's Update is the only script that runs, and prints
each value of the answer: its property, the length of its text and the text, or its ends when it is
long; then how long the answer took to come. A query that the game takes in as a call of Update
begins, before its "this" exists, is answered with no values and asked again."""

import asyncio
import time

from game_program import STEP_SECONDS, connect, receive, send

# Texts longer than this are shown by their ends.
SHOWN = 400


async def query():
    connection = await connect()
    await receive(connection, "UpdateExplorer")
    values = []
    while not values:
        asked = time.monotonic()
        await send(connection, "QueryExpression", Expression="this", QueryId=1)
        values = (await receive(connection, "QueryResult"))["Values"]
        answered = time.monotonic()
    for value in values:
        text = value["Value"]
        shown = text if len(text) <= SHOWN else text[:20] + " ~ " + text[-30:]
        print(value["Property"], len(text), shown, flush=True)
    print(f"answered after {answered - asked:.3f} s", flush=True)
    await connection.close()


def main():
    asyncio.run(asyncio.wait_for(query(), 2 * STEP_SECONDS))


if __name__ == "__main__":
    main()
