#!/usr/bin/env python3
"""Quick taps in the real window: 8 taps of Right, each held 40 ms, one every 90, 140 and
250 ms (one launch each, keys sent by xdotool in one chain so its own start-up does not
stretch the rhythm) must each move the hero one cell: 8 cells along an open corridor. The
--record script of each launch, replayed with `tumblegrot sim`, must end where the window
did (--state-out).

usage: tap_rhythm_test.py TUMBLEGROT_EXE OUT_DIR
"""
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window import Display, Game, read_json, wait_until  # noqa: E402
from window_ui import hero_still  # noqa: E402

EXE, OUT = sys.argv[1], sys.argv[2]
CORRIDOR = ["##############", "#@...........#", "##############"]
TAPS, HELD_MS = 8, 40


def main():
    os.makedirs(OUT, exist_ok=True)
    level = os.path.join(OUT, "corridor.txt")
    with open(level, "w") as f:
        f.write("\n".join(CORRIDOR) + "\n")
    display = Display(OUT, (1280, 720), export=False)
    try:
        for interval in (90, 140, 250):
            tag = f"taps_{interval}ms"
            data = os.path.join(OUT, f"data-{tag}")
            shutil.rmtree(data, ignore_errors=True)
            record, state = os.path.join(OUT, f"{tag}.win"), os.path.join(OUT, f"{tag}_state.json")
            for path in (record, state):
                if os.path.exists(path):
                    os.remove(path)
            g = Game(EXE, display, OUT, tag, (1280, 720),
                     ["--level", level, "--seed", "4", "--touch", "--data-dir", data, "--record", record,
                      "--state-out", state])
            try:
                # The controls show once the hero takes orders.
                g.settled("the hero to play", g.has("joystick"))
                chain = ["xdotool"]
                for _ in range(TAPS):
                    chain += ["keydown", "--window", g.wid, "Right", "sleep", str(HELD_MS / 1000),
                              "keyup", "--window", g.wid, "Right", "sleep", str((interval - HELD_MS) / 1000)]
                g.x(*chain)
                # The moves take a quarter of a second each: done once the hero stands still.
                still = hero_still(25)
                wait_until(f"{tag}: the hero to stop", lambda: (lambda s: s and still(s))(read_json(state)),
                           alive=lambda: g.proc.poll() is None)
            finally:
                g.close()
            with open(state) as f:
                window = json.load(f)
            cell = window["hero"]["cell"]
            assert cell == [1 + TAPS, 1], f"{tag}: {TAPS} taps moved the hero to {cell}, not {TAPS} cells"
            replay = subprocess.run([EXE, "sim", "--level", level, "--input", record, "--seed", "4"],
                                    check=True, capture_output=True, text=True).stdout
            assert json.loads(replay) == window, f"{tag}: the replay differs:\nwindow {window}\nsim    {replay}"
            print(f"{tag}: {TAPS} taps, {TAPS} cells; the recorded script replays to the same end "
                  f"after {window['steps']} steps")
    finally:
        display.close()


if __name__ == "__main__":
    main()
