#!/usr/bin/env python3
"""The play camera in real windows: what it shows of the cave, read from --ui-out ("level",
"view" in cells, "viewport" in window pixels, "hero").

At 1280x720, 1080x2400 and 2400x1080 (and a 1536x2048 tablet), by mouse and by touch:
- First Steps 1 (14 x 10 cells) is shown whole and centred in the part of the window the HUD
  leaves free, and no counter, button or on-screen control covers that part;
- a 41 x 41 cave, walked by the hero from its bottom-left corner to the three others, never
  shows more than half a cell beyond its edges, and at each corner shows exactly that half
  cell on the two sides it touches;
- with "keep the cave in view" switched off in the options panel the free follow is back
  (the hero in the middle, the outside in view), and switched on again the cave is held;
- a finger (the mouse) dragging the view across the big cave moves it with the finger, one
  to one, at 45 and at 84 pixels a cell.
A level given with --level is titled by its file name. Screenshots land in OUT_DIR.

usage: camera_test.py TUMBLEGROT_EXE SOURCE_DIR OUT_DIR
"""
import json
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from window_ui import Display, Game  # noqa: E402

EXE, SOURCE, OUT = sys.argv[1], sys.argv[2], sys.argv[3]
FIRST_STEPS_1 = os.path.join(SOURCE, "assets", "LevelsPacks", "first_steps", "01_first_steps.txt")
SHAPES = {"desktop": (1280, 720), "phone_upright": (1080, 2400), "phone_sideways": (2400, 1080)}
EPS = 0.011  # the view is written in thousandths of a cell
HALF = 0.5   # what may show beyond the cave's edge


def big_cave(path, n=41):
    """A walled n x n cave, open inside, the hero in its bottom-left corner, the exit near the
    middle (no diamonds: it is open, and off the hero's way round the edges)."""
    rows = [["." for _ in range(n)] for _ in range(n)]
    for i in range(n):
        rows[0][i] = rows[n - 1][i] = rows[i][0] = rows[i][n - 1] = "#"
    rows[n - 2][1] = "@"  # the first line is the top row
    rows[n // 2][n // 2] = "&"
    with open(path, "w") as f:
        f.write("\n".join("".join(r) for r in rows) + "\n")


def walk_script(path):
    """A rest while the hero arrives, then right to the wall, up, left: each leg longer than
    38 cells take (12.5 steps a cell), then a rest at the corner while the camera settles."""
    with open(path, "w") as f:
        f.write("# round the walls of the big cave\n250 -\n600 R\n300 -\n600 U\n300 -\n600 L\n300 -\n")


def overlaps(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return min(ax + aw, bx + bw) - max(ax, bx) > 1 and min(ay + ah, by + bh) - max(ay, by) > 1


def check_nothing_covers_the_view(ui):
    """No counter, button or on-screen control lies over the part of the window the cave gets."""
    view = ui["viewport"]
    covering = [w for w in ui["widgets"]
                if (w["path"].startswith("Canvas/HudGroup/") or w["path"].split("/")[1] in ("joystick", "InputButtonsGroup"))
                and (w["interactable"] or w["text"].strip()) and overlaps(w["rect"], view)]
    assert not covering, f"over the cave's part {view}: {[(w['path'], w['rect']) for w in covering]}"


def whole_and_centred(tag, size, args=(), touch=False):
    data = os.path.join(OUT, f"data-{tag}")
    g = Game(EXE, OUT, size, data, tag, ["--level", FIRST_STEPS_1] + (["--touch"] if touch else []) + list(args))
    try:
        # By touch, the controls show once the hero has arrived and plays.
        ui = g.wait("the cave framed", lambda u: "view" in u and "hero" in u and (not touch or g.has("joystick", u)))
        assert ui["level"] == [14, 10], ui["level"]
        x0, y0, x1, y1 = ui["view"]
        assert x0 <= EPS and y0 <= EPS and x1 >= 14 - EPS and y1 >= 10 - EPS, f"{tag}: {ui['view']} cuts the cave"
        assert abs((x0 + x1) / 2 - 7) < EPS and abs((y0 + y1) / 2 - 5) < EPS, f"{tag}: {ui['view']} is not centred"
        check_nothing_covers_the_view(ui)
        assert g.text("LevelTitleText", ui) == "01_first_steps.txt", g.text("LevelTitleText", ui)
        g.shot("first_steps_1")
        print(f"{tag}: First Steps 1 whole and centred, view {ui['view']} in {ui['viewport']}")
    finally:
        g.close()


def held_round_the_corners(tag, size, cave, script):
    data = os.path.join(OUT, f"data-big-{tag}")
    g = Game(EXE, OUT, size, data, "big_" + tag, ["--level", cave, "--input", script, "--timer", "999"])
    seen = {"frames": 0}

    def inside(u):
        """Every view read must stay within half a cell of the cave."""
        if "view" not in u:
            return False
        x0, y0, x1, y1 = u["view"]
        assert x0 >= -HALF - EPS and y0 >= -HALF - EPS and x1 <= 41 + HALF + EPS and y1 <= 41 + HALF + EPS, \
            f"{tag}: the view {u['view']} shows more than half a cell outside (hero {u.get('hero')})"
        seen["frames"] += 1
        return True

    try:
        g.wait("the big cave", lambda u: inside(u) and "hero" in u)
        # At each corner the camera comes to rest with half a cell shown beyond the two walls.
        corners = [((1, 1), "bottom left", (0, 1)), ((39, 1), "bottom right", (2, 1)),
                   ((39, 39), "top right", (2, 3)), ((1, 39), "top left", (0, 3))]
        for cell, name, (ex, ey) in corners:
            def rests(u):
                if not inside(u) or u.get("hero") != list(cell):
                    return False
                v = u["view"]
                want = {0: -HALF, 1: -HALF, 2: 41 + HALF, 3: 41 + HALF}
                return abs(v[ex] - want[ex]) < EPS and abs(v[ey] - want[ey]) < EPS
            # 38 cells take 9.5 s of game time; a busy machine may draw them slowly.
            ui = g.wait(f"the {name} corner, held", rests, 240)
            g.shot(name.replace(" ", "_"))
            print(f"{tag}: {name} corner, view {ui['view']}")
        check_nothing_covers_the_view(g.ui.read())
        print(f"{tag}: {seen['frames']} views read, none beyond half a cell")
    finally:
        g.close()


def switched_off_and_on(cave):
    """The options panel's row: off gives the free follow, on holds the cave again."""
    data = os.path.join(OUT, "data-switch")
    g = Game(EXE, OUT, (1280, 720), data, "switch", ["--level", cave])
    try:
        def held(u):
            return "view" in u and "hero" in u and abs(u["view"][0] + HALF) < EPS and abs(u["view"][1] + HALF) < EPS
        g.wait("the cave held at its corner", held)
        for on in (False, True):
            g.click("HudGroup/OptionsButton")
            g.shown("KeepCaveInViewToggle")
            g.click("KeepCaveInViewToggle")
            g.click("OkButton")
            g.gone("OptionsBox")
            if on:
                ui = g.wait("the cave held again", held)
            else:
                # The hero (cell 1, 1) in the middle across, the outside in view.
                ui = g.wait("the free follow", lambda u: "view" in u and abs((u["view"][0] + u["view"][2]) / 2 - 1.5) < 0.05)
                assert ui["view"][0] < -10, ui["view"]
                g.shot("free_follow")
            print(f"keep the cave in view {'on' if on else 'off'}: view {ui['view']}")
        with open(os.path.join(data, "prefs.json")) as f:
            stored = json.load(f)["option_KeepCaveInView"]
        assert stored == {"i": 1}, f"the option is stored as {stored}"
    finally:
        g.close()


def dragged_one_to_one(tag, size, cave):
    """Pressed on the cave and moved left by five cells' worth of pixels, the view follows:
    the cave moves with the finger, whatever the pixels a cell takes."""
    data = os.path.join(OUT, f"data-drag-{tag}")
    # By touch from the start, so the press brings no controls that would change the frame.
    g = Game(EXE, OUT, size, data, "drag_" + tag, ["--level", cave, "--touch"])
    try:
        ui = g.wait("the cave held at its corner", lambda u: "view" in u and g.has("joystick", u) and
                    abs(u["view"][0] + HALF) < EPS and abs(u["view"][1] + HALF) < EPS)
        x0, y0, x1, y1 = ui["view"]
        vx, vy, vw, vh = ui["viewport"]
        per_cell = vw / (x1 - x0)  # window pixels a cell takes
        cells = 5
        start = (vx + vw // 2, vy + vh // 2)
        g.run("xdotool", "mousemove", "--window", g.wid, str(start[0]), str(start[1]))
        time.sleep(0.2)
        g.run("xdotool", "mousedown", "1")
        time.sleep(0.3)  # the press in a frame of its own, before the finger moves
        try:
            for i in range(1, 11):  # ten steps, each seen by a frame
                g.run("xdotool", "mousemove", "--window", g.wid, str(int(start[0] - per_cell * cells * i / 10)), str(start[1]))
                g.wait_quick(f"step {i} of the drag", lambda u: abs(u["view"][0] - (x0 + cells * i / 10)) < 0.05, 10)
            ui = g.ui.read()
            g.shot("dragged")
        finally:
            g.run("xdotool", "mouseup", "1")
        print(f"{tag}: {per_cell:.1f} px a cell, dragged {cells} cells: view {ui['view']}")
    finally:
        g.close()


def main():
    shutil.rmtree(OUT, ignore_errors=True)
    os.makedirs(OUT)
    cave, script = os.path.join(OUT, "big_cave.txt"), os.path.join(OUT, "round_the_walls.in")
    big_cave(cave)
    walk_script(script)
    display = Display(OUT)
    try:
        for tag, size in SHAPES.items():
            whole_and_centred(tag, size)
        for tag in ("phone_upright", "phone_sideways"):
            whole_and_centred(tag + "_touch", SHAPES[tag], touch=True)
        whole_and_centred("tablet_touch", (1536, 2048), touch=True)
        for tag, size in SHAPES.items():
            held_round_the_corners(tag, size, cave, script)
        switched_off_and_on(cave)
        dragged_one_to_one("desktop", SHAPES["desktop"], cave)
        dragged_one_to_one("phone_sideways", SHAPES["phone_sideways"], cave)
    finally:
        display.close()
    print("camera: all shapes framed")


if __name__ == "__main__":
    main()
