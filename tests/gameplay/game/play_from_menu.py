"""The game as a player starts it, on an X display (scripts/run-gl-tests runs it under Xvfb): the
splash screens give way to the main menu by themselves, Return on the menu's first button starts
a level, and a debugger client on 127.0.0.1:8006 receives "UpdateExplorer" naming every script
file of Assets/Scripts/ScriptFiles.txt. Keeps a screenshot of the level.

Arguments: the game program and the path of the screenshot. Run from the repository's root,
which holds Assets/, with the system's interpreter (/usr/bin/python3, for Debian's
python3-websockets); needs xdotool and ImageMagick. Prints a line per step it saw and exits
non-zero when a step fails; every wait is bounded.
"""

import asyncio
import fcntl
import json
import os
import socket
import subprocess
import sys
import tempfile
import time

import websockets

PORT = 8006
URL = f"ws://127.0.0.1:{PORT}/"
CANNOT_LISTEN = f"The script debugger cannot listen on 127.0.0.1 port {PORT}"
# A sanitized debug build drawing through Mesa's software renderer plays slowly; each wait is
# long enough that only a hang runs it out.
WINDOW_SECONDS = 240
MENU_SECONDS = 240
LEVEL_SECONDS = 240
# Another game or test on this machine may hold the debugger's port for a while.
PORT_SECONDS = 120
# The tests of this machine that play with the debugger take turns by an flock on this file, so
# that no client meets another test's game.
PORT_LOCK = os.path.join(tempfile.gettempdir(), "quorrin-debugger-port.lock")
# A test holds the lock for its game and client, a few minutes at the most.
LOCK_SECONDS = 600
ATTEMPTS = 3
# The main menu's backdrop reaches the bottom of the window; the splash screens are black there.
# The mean brightness, from 0 to 1, of the window's lowest tenth above which it shows the menu.
MENU_BRIGHTNESS = 0.08
# How long the level plays before its screenshot.
LEVEL_SHOT_DELAY = 3


class Failure(Exception):
    pass


def take_lock(file):
    try:
        fcntl.flock(file, fcntl.LOCK_EX | fcntl.LOCK_NB)
        return True
    except BlockingIOError:
        return False


def port_is_free():
    probe = socket.socket()
    probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    try:
        probe.bind(("127.0.0.1", PORT))
        return True
    except OSError:
        return False
    finally:
        probe.close()


def wait_for(what, seconds, found, pause=0.5):
    """found()'s first true value, asked until the time is up."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = found()
        if value:
            return value
        time.sleep(pause)
    raise Failure(f"no {what} within {seconds} s")


def command(*arguments):
    return subprocess.run(arguments, capture_output=True, text=True, timeout=60).stdout.strip()


def game_window():
    windows = command("xdotool", "search", "--onlyvisible", "--name", "^Quorrin$").split()
    return windows[0] if windows else None


def bottom_brightness(window):
    """The mean brightness of the window's lowest tenth, or None when it cannot be read."""
    text = command("convert", f"x:{window}", "-gravity", "south", "-crop", "100%x10%+0+0", "+repage",
                   "-colorspace", "gray", "-format", "%[fx:mean]", "info:")
    try:
        return float(text)
    except ValueError:
        return None


def wait_for_menu(window):
    """Waits for the splash screens and then the menu; the menu must not be the first thing shown."""
    seen_splash = False

    def menu_shown():
        nonlocal seen_splash
        brightness = bottom_brightness(window)
        if brightness is None:
            return False
        if brightness < MENU_BRIGHTNESS:
            seen_splash = True
            return False
        if not seen_splash:
            raise Failure("the game showed the menu without splash screens before it")
        return True

    wait_for("main menu", MENU_SECONDS, menu_shown)


def script_files():
    with open("Assets/Scripts/ScriptFiles.txt") as listing:
        return ["Assets/Scripts/" + line.strip() for line in listing if line.strip()]


async def explorer_roots():
    """The roots of the first "UpdateExplorer" the game's debugger sends."""
    async with websockets.connect(URL, origin="http://127.0.0.1", open_timeout=LEVEL_SECONDS,
                                  close_timeout=5, ping_interval=None) as connection:
        while True:
            message = json.loads(await connection.recv())
            if message.get("MessageType") == "UpdateExplorer":
                return [root["Name"] for root in message["Roots"]]


def play(program, screenshot, errors):
    # A real window, and the debugger the game hosts unless told otherwise.
    environment = {name: value for name, value in os.environ.items()
                   if name not in ("SDL_VIDEODRIVER", "QUORRIN_SCRIPT_DEBUGGER")}
    game = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=errors, env=environment)
    try:
        window = wait_for("game window", WINDOW_SECONDS, game_window)
        print("window shown", flush=True)
        wait_for_menu(window)
        print("splash screens, then the main menu", flush=True)
        command("xdotool", "mousemove", "--window", window, "10", "10")
        # Held until the level's scripts run, so that the menu sees the key down however slow its
        # frames are: the debugger takes a client in only while scripts run.
        command("xdotool", "windowfocus", "--sync", window, "keydown", "Return")
        try:
            roots = asyncio.run(asyncio.wait_for(explorer_roots(), LEVEL_SECONDS))
        finally:
            command("xdotool", "keyup", "Return")
        print("UpdateExplorer", flush=True)
        expected = script_files()
        missing = [name for name in expected if name not in roots]
        if missing:
            raise Failure(f"the explorer lacks {missing}; it has {roots}")
        for name in expected:
            print("root", name, flush=True)
        time.sleep(LEVEL_SHOT_DELAY)
        command("import", "-window", window, screenshot)
        if game.poll() is not None:
            raise Failure(f"the game ended during the level with status {game.returncode}")
        print("level shown", flush=True)
    finally:
        if game.poll() is None:
            game.terminate()
            try:
                game.wait(30)
            except subprocess.TimeoutExpired:
                game.kill()
                game.wait()


def attempt(program, screenshot):
    """False when another program took the debugger's port before the game could."""
    wait_for(f"free port {PORT}", PORT_SECONDS, port_is_free, pause=2)
    with tempfile.TemporaryFile("w+") as errors:
        try:
            play(program, screenshot, errors)
            return True
        except (Failure, asyncio.TimeoutError, OSError, websockets.exceptions.WebSocketException) as failure:
            errors.seek(0)
            text = errors.read()
            if CANNOT_LISTEN in text:
                return False
            print(f"FAILED: {failure!r}\nThe game's error output:\n{text}", file=sys.stderr)
            sys.exit(1)


def main():
    program, screenshot = sys.argv[1], sys.argv[2]
    os.makedirs(os.path.dirname(os.path.abspath(screenshot)), exist_ok=True)
    with open(PORT_LOCK, "a") as turn:
        try:
            wait_for(f"turn at port {PORT} (the lock {PORT_LOCK})", LOCK_SECONDS, lambda: take_lock(turn))
        except Failure as failure:
            print(f"FAILED: {failure}", file=sys.stderr)
            sys.exit(1)
        for _ in range(ATTEMPTS):
            if attempt(program, screenshot):
                return
            print("another program took the debugger's port; trying again", flush=True)
    print(f"FAILED: port {PORT} stayed in use", file=sys.stderr)
    sys.exit(1)


if __name__ == "__main__":
    main()
