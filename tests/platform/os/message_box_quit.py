"""The game's message boxes on an X display (scripts/run-gl-tests runs this under Xvfb): a box is up
because the first level's file is not JSON; its text, with the file, is on standard error while
it is up, and SIGTERM, SIGINT or closing the game's window each end the game, box and all, with
status 0.

Arguments: the game program. Run from the repository's root, which holds Assets/; needs xwininfo and
the X server's core fonts (xfonts-base), without which SDL shows no box.
Prints a line per step it saw and exits non-zero when a step fails; every wait is bounded.
"""

import contextlib
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# A sanitized debug build drawing through Mesa's software renderer starts slowly; each wait is long
# enough that only a hang runs it out.
BOX_SECONDS = 240
END_SECONDS = 120
BROKEN_LEVEL = "Assets/Levels/Halcorn_Splash_Screen.json"


class Failure(Exception):
    pass


def wait_for(test, seconds, what):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if test():
            return
        time.sleep(0.1)
    raise Failure(f"{what} did not happen within {seconds} s")


def windows_named(name):
    """The top windows of that name; xwininfo reads the names that SDL's boxes give their windows."""
    tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    return [int(line.split()[0], 16) for line in tree.splitlines() if f' "{name}": ' in line]


def close_window(window):
    """Asks the window to close as a window manager does: a WM_DELETE_WINDOW client message."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]

    display = xlib.XOpenDisplay(None)
    if not display:
        raise Failure("no X display")
    message = ClientMessage()
    message.type = 33  # ClientMessage
    message.window = window
    message.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
    message.format = 32
    message.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    xlib.XSendEvent(display, window, 0, 0, ctypes.byref(message))
    xlib.XFlush(display)
    xlib.XCloseDisplay(display)


def end_game(game, ending):
    """Ends the game by the signal, or by closing its window, that ending names; its exit status and
    how many seconds it took to end."""
    started = time.monotonic()
    if ending == "window close":
        [window] = windows_named("Quorrin")
        close_window(window)
    else:
        game.send_signal(signal.SIGTERM if ending == "SIGTERM" else signal.SIGINT)
    try:
        status = game.wait(END_SECONDS)
    except subprocess.TimeoutExpired:
        raise Failure(f"{ending}: the game did not end")
    return status, time.monotonic() - started


def play_every_ending(play):
    """Runs play(program, ending) with the game program given on the command line for each way to
    end it; exits non-zero at the first failure."""
    # The game is started as a player's shell starts it, with SIGINT not ignored: a script that
    # runs this in the background ignores SIGINT, and the game would inherit that. A signal this
    # process handles is back at its default in the game.
    signal.signal(signal.SIGINT, signal.default_int_handler)
    try:
        for ending in ("SIGTERM", "SIGINT", "window close"):
            play(os.path.abspath(sys.argv[1]), ending)
    except Failure as failure:
        print(failure, flush=True)
        sys.exit(1)


@contextlib.contextmanager
def windowed_game(program, prefix, prepare):
    """The game program started on the display with its debugger off, in a scratch copy of the
    repository's Assets/ that prepare(folder) changes first, and the path of the file its standard
    output and error go to; killed if it still runs, and the copy removed, at the end."""
    folder = tempfile.mkdtemp(prefix=prefix)
    try:
        shutil.copytree("Assets", os.path.join(folder, "Assets"))
        prepare(folder)
        output = os.path.join(folder, "output")
        environment = dict(os.environ, QUORRIN_SCRIPT_DEBUGGER="off", SDL_AUDIODRIVER="dummy")
        environment.pop("SDL_VIDEODRIVER", None)
        with open(output, "w") as output_file:
            game = subprocess.Popen([program], cwd=folder, env=environment, stdin=subprocess.DEVNULL,
                                    stdout=output_file, stderr=output_file)
        try:
            yield game, output
        finally:
            if game.poll() is None:
                game.kill()
                game.wait()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def break_level(folder):
    level = os.path.join(folder, BROKEN_LEVEL)
    with open(level) as file:
        text = file.read()
    with open(level, "w") as file:
        file.write(text.replace(",", ",,", 1))


def play(program, ending):
    with windowed_game(program, "quorrin-message-box-", break_level) as (game, output):
        wait_for(lambda: windows_named("Error"), BOX_SECONDS, "a message box")
        with open(output) as file:
            said = file.read()
        if "Error: " + BROKEN_LEVEL + ": line " not in said or "this is not JSON" not in said:
            raise Failure("standard error does not name the level file: " + said)
        print(f"{ending}: the box is up and its text with the file is on standard error", flush=True)
        status, _ = end_game(game, ending)
        print(f"{ending}: ended with status {status}", flush=True)
        wait_for(lambda: not windows_named("Error"), END_SECONDS, "the box's closing")
        if status != 0:
            raise Failure(f"{ending}: status {status}")


def main():
    play_every_ending(play)


if __name__ == "__main__":
    main()
