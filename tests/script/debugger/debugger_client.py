"""A debugger client session against a host that runs fixtures/Session.mv with the debugger on
127.0.0.1 at the port given as the first argument; the host creates the file given as the second
once the script waits for a debugger at its exception, after the client's first session has gone.
Prints one line per thing it checked or saw; every wait is bounded, by a time that only a hang runs
out. Messages are read with Python's strict JSON reader."""

import asyncio
import json
import os
import re
import sys
import time

import websockets

STEP_SECONDS = 30
TOTAL_SECONDS = 150
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "Session.mv")


class Session:
    def __init__(self, connection):
        self.connection = connection

    async def send(self, message_type, **members):
        await self.connection.send(json.dumps({"MessageType": message_type, **members}))

    async def receive(self):
        text = await asyncio.wait_for(self.connection.recv(), STEP_SECONDS)
        return text, json.loads(text)

    async def expect(self, message_type):
        text, message = await self.receive()
        if message["MessageType"] != message_type:
            raise AssertionError(f"expected {message_type}, got {text!r}")
        return text, message

    async def stop(self, command):
        """Sends the command, sees the pause end, and answers the line of the next stop."""
        await self.send(command)
        await self.expect("ClearExecutionPoint")
        _, stop = await self.expect("SetExecutionPoint")
        return stop["Line"]

    async def query(self, expression):
        await self.send("QueryExpression", Expression=expression, QueryId=1)
        _, result = await self.expect("QueryResult")
        return [(value["Property"], value["Value"], value["Expandable"]) for value in result["Values"]]


def code_data(code_hash, indent):
    pad = " " * indent
    return f'{pad}"CodeData": \n{pad}{{\n{pad}  "CodeHash": {code_hash}\n{pad}}}'


def execution_point(line, code_hash, frames):
    """The exact text of "SetExecutionPoint": frames are (signature, line), newest first."""
    entries = []
    for signature, frame_line in frames:
        entries.append('    {\n      "Text": "' + signature + '", \n      "Language": "Mivra", \n'
                       f'      "Line": {frame_line}, \n' + code_data(code_hash, 6) + "\n    }")
    return ('\n{\n  "MessageType": "SetExecutionPoint", \n' f'  "Line": {line}, \n' + code_data(code_hash, 2) +
            ', \n  "CallStack": \n  [\n' + ", \n".join(entries) + "\n  ]\n}")


def wait_for_file(path):
    end = time.monotonic() + STEP_SECONDS
    while not os.path.exists(path):
        if time.monotonic() > end:
            raise AssertionError(f"no {path} within {STEP_SECONDS} s")
        time.sleep(0.05)


async def connect(port):
    return Session(await websockets.connect(f"ws://127.0.0.1:{port}/", open_timeout=STEP_SECONDS,
                                            close_timeout=STEP_SECONDS, ping_interval=None))


async def talk(port, waiting):
    with open(SOURCE, encoding="utf-8") as source_file:
        source = source_file.read()
    session = await connect(port)

    # The explorer comes first; the code entry it names is the script, byte for byte.
    _, explorer = await session.expect("UpdateExplorer")
    [root] = explorer["Roots"]
    code_hash = root["CodeData"]["CodeHash"]
    print("explorer", root["Name"], root["Id"] == code_hash)
    await session.send("ViewExplorerItem", CodeData={"CodeHash": code_hash})
    _, entry = await session.expect("ShowCodeEntry")
    print("code", entry["Origin"], entry["Code"] == source, entry["CodeData"]["CodeHash"] == code_hash)
    lines = {name: number + 1 for number, text in enumerate(entry["Code"].split("\n"))
             for name in re.findall(r"// @([\w-]+)$", text)}

    # Paused while it runs: the script spins until a pause has ended.
    await session.send("ChangeBreakpoint", CodeData={"CodeHash": code_hash}, Line=lines["hello"], Action="Add")
    await session.send("Pause")
    _, paused = await session.expect("SetExecutionPoint")
    print("paused in", paused["CallStack"][0]["Text"], paused["Line"] == lines["wait"])
    await session.send("Resume")
    await session.expect("ClearExecutionPoint")

    text, _ = await session.expect("SetExecutionPoint")
    main = "Program.Main()"
    print("breakpoint text exact", text == execution_point(lines["hello"], code_hash, [(main, lines["hello"])]))

    print("local", await session.query("count"))
    print("object", await session.query("box"))
    print("field path", await session.query("box.Inner"))
    print("through null", await session.query("box.Inner.Inner.Size"))

    # What json.dumps writes for text beyond ASCII, with the slash escaped as JSON allows too.
    expression = "na\u00efve/\u20ac\U0001F600"
    text = json.dumps({"MessageType": "QueryExpression", "Expression": expression, "QueryId": 2}).replace("/", "\\/")
    await session.connection.send(text)
    _, result = await session.expect("QueryResult")
    print("json escapes", "\\u00ef" in text and "\\/" in text, result["Expression"] == expression)
    # A message over the limit is answered with why.
    await session.send("QueryExpression", Expression="x" * 70000, QueryId=3)
    _, refusal = await session.expect("Output")
    print("too long", repr(refusal["Text"]))

    await session.send("StepOver")
    await session.expect("ClearExecutionPoint")
    _, output = await session.expect("Output")
    print("output", repr(output["Text"]), output["Origin"], output["Line"] == lines["hello"])
    _, stop = await session.expect("SetExecutionPoint")
    print("step over to the call", stop["Line"] == lines["call"])

    await session.send("StepIn")
    await session.expect("ClearExecutionPoint")
    text, _ = await session.expect("SetExecutionPoint")
    twice = "Program.Twice(n : Integer) : Integer"
    print("step in", text == execution_point(lines["twice"], code_hash,
                                             [(twice, lines["twice"]), (main, lines["call"])]))
    print("step over inside", await session.stop("StepOver") == lines["twice-return"])
    print("step out to the call", await session.stop("StepOut") == lines["call"])
    print("step over the next call", await session.stop("StepOver") == lines["call-again"])
    print("result kept", await session.query("count"))

    await session.send("ChangeBreakpoint", CodeData={"CodeHash": code_hash}, Line=lines["loop-body"], Action="Add")
    print("breakpoint in the loop", await session.stop("Resume") == lines["loop-body"])

    # Going away resumes the script and takes the breakpoints along: the loop runs through and
    # the null reference then waits for a debugger, which the next connection is, and is told of.
    await session.connection.close()
    await asyncio.to_thread(wait_for_file, waiting)
    session = await connect(port)
    _, explorer = await session.expect("UpdateExplorer")
    print("reconnected", explorer["Roots"][0]["CodeData"]["CodeHash"] == code_hash)
    _, output = await session.expect("Output")
    _, stop = await session.expect("SetExecutionPoint")
    print("told of the waiting exception", repr(output["Text"]), stop["Line"] == output["Line"])
    await session.send("Resume")
    await session.expect("ClearExecutionPoint")

    # An exception while connected is written out and pauses where it was raised.
    _, output = await session.expect("Output")
    print("exception output", repr(output["Text"]), output["Line"] == lines["throw"])
    _, stop = await session.expect("SetExecutionPoint")
    print("exception pause", stop["Line"] == lines["throw"])
    await session.send("Resume")
    await session.expect("ClearExecutionPoint")
    # No script runs any more to answer a closing handshake: the connection is dropped.
    session.connection.transport.abort()
    print("done")


def main():
    asyncio.run(asyncio.wait_for(talk(int(sys.argv[1]), sys.argv[2]), TOTAL_SECONDS))


if __name__ == "__main__":
    main()
