#!/usr/bin/env python3
"""Quick taps in the real window: every tap of Right moves the hero one cell along an open
corridor, however short the tap and whatever the frame rate: 8 taps held 40 ms, one every
90, 140 and 250 ms (taps wait while the hero is still moving), and 20 taps held only 1, 8
and 12 ms (shorter than a frame, so some come in a frame that runs no fixed step). One
launch each, keys sent by xdotool in one chain so its own start-up does not stretch the
rhythm. The --record script of each launch, replayed with `tumblegrot sim`, must end where
the window did (--state-out).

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
CORRIDOR = ["#" * 26, "#@" + "." * 23 + "#", "#" * 26]
# taps, each held so long, one every so often
CASES = [(8, 40, 90), (8, 40, 140), (8, 40, 250), (20, 1, 300), (20, 8, 300), (20, 12, 300)]


def main():
    os.makedirs(OUT, exist_ok=True)
    level = os.path.join(OUT, "corridor.txt")
    with open(level, "w") as f:
        f.write("\n".join(CORRIDOR) + "\n")
    display = Display(OUT, (1280, 720), export=False)
    try:
        for taps, held_ms, interval in CASES:
            tag = f"taps_{taps}x{held_ms}ms_every_{interval}ms"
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
                for _ in range(taps):
                    chain += ["keydown", "--window", g.wid, "Right", "sleep", str(held_ms / 1000),
                              "keyup", "--window", g.wid, "Right", "sleep", str((interval - held_ms) / 1000)]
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
            assert cell == [1 + taps, 1], f"{tag}: {taps} taps moved the hero {cell[0] - 1} cells, not {taps}"
            replay = subprocess.run([EXE, "sim", "--level", level, "--input", record, "--seed", "4"],
                                    check=True, capture_output=True, text=True).stdout
            assert json.loads(replay) == window, f"{tag}: the replay differs:\nwindow {window}\nsim    {replay}"
            print(f"{tag}: {taps} taps, {taps} cells; the recorded script replays to the same end "
                  f"after {window['steps']} steps")
    finally:
        display.close()


if __name__ == "__main__":
    main()
