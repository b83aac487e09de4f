"""A script that never ends on an X display (scripts/run-gl-tests runs this under Xvfb): Level_1 is
played with a script component on the runner's head whose Update, once it has written "spinning",
loops for ever, so that the window freezes; SIGTERM, SIGINT or closing the game's window each end
the game with status 0.

Arguments: the game program. Run from the repository's root, which holds Assets/; needs xwininfo.
Prints a line per step it saw, with how long the game took to end, and exits non-zero when a step
fails; every wait is bounded.
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "platform", "os"))
from message_box_quit import Failure, end_game, play_every_ending, wait_for, windowed_game, windows_named  # noqa: E402

# A sanitized debug build drawing through Mesa's software renderer starts slowly.
START_SECONDS = 120

SPIN = """class Spin : MivraComponent
{
  var Rounds : Integer = 0;

  function Update(dt : Real)
  {
    Console.WriteLine("spinning");
    while (true) { this.Rounds += 1; }
  }
}
"""


def prepare(folder):
    """Makes Level_1 the first level, with Spin on the object Head."""
    scripts = os.path.join(folder, "Assets/Scripts")
    with open(os.path.join(scripts, "Spin.mv"), "w") as script:
        script.write(SPIN)
    with open(os.path.join(scripts, "ScriptFiles.txt"), "a") as listed:
        listed.write("\nSpin.mv\n")
    data = os.path.join(folder, "Assets/DataFiles/Level_1.data")
    with open(data) as file:
        text = file.read()
    with open(data, "w") as file:
        file.write(text.replace("HeadAnimation \n", "Spin \n{\n},\nHeadAnimation \n", 1))
    master = os.path.join(folder, "Assets/master.json")
    with open(master) as file:
        text = file.read()
    with open(master, "w") as file:
        file.write(text.replace("Halcorn_Splash_Screen.json", "Level_1.json", 1))


def play(program, ending):
    with windowed_game(program, "quorrin-endless-script-", prepare) as (game, output):
        def spinning():
            with open(output) as file:
                return "spinning" in file.read()

        wait_for(lambda: spinning() and windows_named("Quorrin"), START_SECONDS, "the script's loop")
        time.sleep(0.5)
        print(f"{ending}: the script loops", flush=True)
        status, seconds = end_game(game, ending)
        print(f"{ending}: ended with status {status} after {seconds:.3f} s", flush=True)
        if status != 0:
            raise Failure(f"{ending}: status {status}")


def main():
    play_every_ending(play)


if __name__ == "__main__":
    main()
