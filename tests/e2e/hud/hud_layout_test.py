#!/usr/bin/env python3
"""The play screen at every window shape, from a phone held upright to a wide desktop.

At 480x720, 1080x2400, 1280x720, 2400x1080 and 3440x1440, each in an Xvfb of its own
(3440x2400, so every window fits): a cave with monsters and items played by touch (--touch),
paused, and lost at its last life; a small level played by keys, lost once by its timer
(a press of the mouse on the cave brings no on-screen controls), tried again and won; and
the same level won on the first try with the on-screen controls shown by the option
"always". At each of these moments the widgets listed
by --ui-out must neither overlap nor leave the window, the banners must name what happened,
and a screenshot is kept in OUT_DIR (<tag>_<moment>.png).

usage: hud_layout_test.py TUMBLEGROT_EXE OUT_DIR [WxH ...]
"""
import json
import os
import shutil
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window import Display, Game, wait_until  # noqa: E402

EXE, OUT = sys.argv[1], sys.argv[2]
SIZES = [tuple(int(v) for v in a.split("x")) for a in sys.argv[3:]] or [
    (480, 720), (1080, 2400), (1280, 720), (2400, 1080), (3440, 1440)]

# Ants, a mole and a miner bot; a bomb, a mine and a sticky bomb; boulders and diamonds.
MONSTERS_AND_ITEMS = [
    "####################",
    "#@-b-x-k---*----O--#",
    "#-------%%%--------#",
    "#..a.......m.......#",
    "#-------------O----#",
    "#..*....r.......*.&#",
    "####################",
]
SMALL = ["#####", "#@*&#", "#####"]

# The containers the layout places its pieces in; the pieces are their children.
CONTAINERS = ("Canvas", "Canvas/HudGroup", "Canvas/EndOfRunButtons")


def pieces(ui):
    """What the layout places: the children of the containers, and the line under each
    end-of-run button (which hangs below its button)."""
    out = []
    for w in ui["widgets"]:
        parent, _, name = w["path"].rpartition("/")
        if w["path"] in CONTAINERS:
            continue
        if parent in CONTAINERS or (parent.startswith("Canvas/EndOfRunButtons/") and name.endswith(" line")):
            out.append(w)
    return out


def check_layout(ui, tag):
    """No two HUD pieces overlap and no widget leaves the window."""
    w, h = ui["window"]
    problems = []
    for x in ui["widgets"]:
        rx, ry, rw, rh = x["rect"]
        if rx < -0.5 or ry < -0.5 or rx + rw > w + 0.5 or ry + rh > h + 0.5:
            problems.append(f"{x['path']} {x['rect']} leaves the {w}x{h} window")
    seen = pieces(ui)
    for i, a in enumerate(seen):
        for b in seen[i + 1:]:
            if a["path"].startswith(b["path"] + "/") or b["path"].startswith(a["path"] + "/"):
                continue
            ax, ay, aw, ah = a["rect"]
            bx, by, bw, bh = b["rect"]
            if min(ax + aw, bx + bw) - max(ax, bx) > 1 and min(ay + ah, by + bh) - max(ay, by) > 1:
                problems.append(f"{a['path']} {a['rect']} overlaps {b['path']} {b['rect']}")
    if problems:
        raise SystemExit(f"{tag}: layout at {w}x{h}:\n  " + "\n  ".join(problems))
    return len(seen)


def text(ui, name):
    w = Game.find(ui, name)
    return w["text"] if w else None


def write_level(name, lines):
    path = os.path.join(OUT, name)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return path


def first_order_until(g, what, test):
    """Presses Left (a wall) until test holds: the hero's first order starts the timer, and a
    press before the hero plays counts for nothing."""
    def pressed():
        ui = g.ui()
        if ui and test(ui):
            return ui
        g.key("Left")
        return None

    return wait_until(f"{g.tag}: {what}", pressed, every=0.3, alive=lambda: g.proc.poll() is None)


def moment(g, name, ui, report):
    count = check_layout(ui, g.tag)
    report.append(f"{g.tag} {name}: {count} pieces, no overlap, {g.shot(name)}")


def one_size(size):
    tag = f"{size[0]}x{size[1]}"
    display = Display(OUT, (3440, 2400), export=False)
    report = []
    try:
        data = os.path.join(OUT, f"data-{tag}")
        shutil.rmtree(data, ignore_errors=True)
        level, small = os.path.join(OUT, "monsters_and_items.txt"), os.path.join(OUT, "small.txt")
        common = ["--data-dir", data, "--seed", "5"]

        # Played by touch: the controls show from the start.
        g = Game(EXE, display, OUT, f"{tag}_touch", size,
                 common + ["--level", level, "--touch", "--lives", "1", "--timer", "3"])
        try:
            ui = g.settled("the controls", g.has("joystick"))
            assert g.has("InputButtonsGroup/item button")(ui), "the item button is shown"
            moment(g, "playing", ui, report)
            g.click("PauseButton")
            moment(g, "paused", g.settled("the PAUSED banner", g.has("GamePausedDisplay")), report)
            g.click("PauseButton")
            g.wait("the game to go on", lambda u: not g.has("GamePausedDisplay")(u))
            ui = first_order_until(g, "game over", g.has("GameOverDisplay"))
            ui = g.settled("the game-over banner", g.has("ContinueButton"))
            assert text(ui, "ContinueButtonText") == "GAME OVER", text(ui, "ContinueButtonText")
            cause = text(ui, "GameOverDisplay line")
            assert cause in ("Out of time", "Caught by a monster"), cause
            assert "leave the level" in text(ui, "ContinueButton line text"), text(ui, "ContinueButton line text")
            assert "key" not in text(ui, "ContinueButton line text"), "no key hints for a touch player"
            moment(g, "game_over", ui, report)
        finally:
            g.close()

        # Played by keys: no on-screen controls over the cave.
        g = Game(EXE, display, OUT, f"{tag}_keys", size, common + ["--level", small, "--timer", "1"])
        try:
            g.wait("the screen", lambda u: u["screen"] == "play")
            g.x("xdotool", "mousemove", "--window", g.wid, str(size[0] // 2), str(size[1] * 2 // 3), "click", "1")
            ui = first_order_until(g, "death", g.has("DeathDisplay"))
            ui = g.settled("the death banner", g.has("TryAgainButton"))
            assert not g.has("joystick")(ui), "no joystick without a touch"
            assert text(ui, "DeathDisplay text") == "OUT OF TIME", text(ui, "DeathDisplay text")
            assert text(ui, "DeathDisplay line") == "2 lives left", text(ui, "DeathDisplay line")
            assert text(ui, "TryAgainButton line text") == "Play the level again - key R"
            moment(g, "died", ui, report)
            g.key("r")
            g.wait("the level again", lambda u: not g.has("DeathDisplay")(u))
            g.keydown("Right")
            try:
                ui = g.settled("the level won", g.has("ContinueButton"))
            finally:
                g.keyup("Right")
            assert g.has("LevelWonDisplay")(ui) and not g.has("PerfectWinDisplay")(ui), "a won retry is no perfect win"
            moment(g, "won", ui, report)
        finally:
            g.close()

        # The option shows the on-screen controls to a player of the keys too.
        prefs_path = os.path.join(data, "prefs.json")
        prefs = {}
        if os.path.exists(prefs_path):
            with open(prefs_path) as f:
                prefs = json.load(f)
        prefs["option_OnScreenControls"] = {"f": 1}
        with open(prefs_path, "w") as f:
            json.dump(prefs, f)
        g = Game(EXE, display, OUT, f"{tag}_perfect", size, common + ["--level", small])
        try:
            g.settled("the controls the option shows", g.has("joystick"))
            g.keydown("Right")
            try:
                ui = g.settled("the level won", g.has("ContinueButton"))
            finally:
                g.keyup("Right")
            assert text(ui, "PerfectWinDisplay text") == "PERFECT x2", text(ui, "PerfectWinDisplay text")
            assert text(ui, "DiamondsCollectedText") == "2 / 1", text(ui, "DiamondsCollectedText")
            assert text(ui, "LevelWonDisplay line") == "No life lost: every diamond counts twice"
            moment(g, "won_perfect", ui, report)
        finally:
            g.close()
    finally:
        display.close()
    return report


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in os.listdir(OUT):  # screenshots of an earlier run would mislead
        if name.endswith(".png"):
            os.remove(os.path.join(OUT, name))
    # Written once, before any window opens: a size rewriting them would truncate the file
    # another size's game is reading.
    write_level("monsters_and_items.txt", MONSTERS_AND_ITEMS)
    write_level("small.txt", SMALL)
    # Each size has a display of its own, so the windows never cover one another.
    with ThreadPoolExecutor(max_workers=len(SIZES)) as pool:
        for report in pool.map(one_size, SIZES):
            print("\n".join(report))
    print("play screen layout holds at", ", ".join(f"{w}x{h}" for w, h in SIZES))


if __name__ == "__main__":
    main()
