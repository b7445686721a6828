#!/usr/bin/env python3
"""The level editor in a real window, driven by xdotool like a player with a mouse.

At 1280x720: open the slot menu, take the free slot, erase the default hero, paint earth,
a diamond, the hero and the exit, paint a stroke of boulders and undo it, press play, win the
level with the arrow keys, come back to the editor, leave it, and find the slot USED with the
level on disk as painted. At 1080x2400 (a phone held upright): open the slot menu and the
editor and the delete dialog. At every step a screenshot is kept in OUT_DIR, and the
widgets of each screen must neither overlap nor leave the window.

usage: editor_test.py TUMBLEGROT_EXE OUT_DIR
"""
import json
import os
import shutil
import subprocess
import sys
import time

EXE, OUT = sys.argv[1], sys.argv[2]
DEFAULT_LEVEL = ["####", "#-&#", "#--#", "#@-#", "####"]
PAINTED_LEVEL = ["####", "#--#", "#@*&", "#--#", "####"]


def run(*cmd, check=True):
    return subprocess.run(cmd, check=check, capture_output=True, text=True).stdout


class Display:
    """An Xvfb of our own, large enough for a tall phone window."""

    def __init__(self):
        for n in range(201, 240):
            if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
                break
        self.name = f":{n}"
        log = open(os.path.join(OUT, "xvfb.log"), "w")
        self.proc = subprocess.Popen(["Xvfb", self.name, "-screen", "0", "2400x2400x24", "-nolisten", "tcp"],
                                     stdout=log, stderr=log)
        os.environ["DISPLAY"] = self.name
        for _ in range(100):
            if subprocess.run(["xdpyinfo"], capture_output=True).returncode == 0:
                return
            time.sleep(0.1)
        raise SystemExit("Xvfb did not start")

    def close(self):
        self.proc.terminate()
        self.proc.wait()


class UiSource:
    """Where the test reads the widgets of the window from: the file --ui-out keeps."""

    def __init__(self, path):
        self.path = path

    def launch_args(self):
        return ["--ui-out", self.path]

    def launch_env(self):
        return {}

    def read(self):
        try:
            with open(self.path) as f:
                return json.load(f)
        except (OSError, ValueError):
            return None


class Game:
    def __init__(self, size, data, tag):
        self.size, self.data, self.tag = size, data, tag
        self.ui = UiSource(os.path.join(OUT, f"ui-{tag}.json"))
        if os.path.exists(self.ui.path):
            os.remove(self.ui.path)
        self.log = open(os.path.join(OUT, f"game-{tag}.log"), "w")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_RENDER_DRIVER="software", **self.ui.launch_env())
        self.proc = subprocess.Popen([EXE, "--scene", "editor - menu", "--window", f"{size[0]}x{size[1]}",
                                      "--data-dir", data, "--seed", "5"] + self.ui.launch_args(),
                                     stdout=self.log, stderr=self.log, env=env)
        self.wid = run("timeout", "20", "xdotool", "search", "--sync", "--name", "^Tumblegrot$").split()[0]
        run("xdotool", "windowfocus", "--sync", self.wid, check=False)
        self.shots = 0

    # --- looking ---
    def wait(self, what, test, seconds=20):
        end = time.time() + seconds
        while time.time() < end:
            ui = self.ui.read()
            if ui and test(ui):
                time.sleep(0.3)  # a few more frames, so the picture has settled too
                return self.ui.read()
            if self.proc.poll() is not None:
                raise SystemExit(f"the game ended while waiting for {what}")
            time.sleep(0.1)
        raise SystemExit(f"timed out waiting for {what}; last UI: {json.dumps(self.ui.read())[:2000]}")

    def screen(self, name):
        return self.wait(f'screen "{name}"', lambda ui: ui["screen"] == name)

    def widget(self, path, ui=None):
        ui = ui or self.ui.read()
        for w in ui["widgets"]:
            if w["path"] == path or w["path"].endswith("/" + path):
                return w
        raise SystemExit(f"no widget {path} on {ui['screen']}: {[w['path'] for w in ui['widgets']]}")

    def has(self, path):
        ui = self.ui.read()
        return any(w["path"] == path or w["path"].endswith("/" + path) for w in ui["widgets"])

    def shot(self, name):
        self.shots += 1
        path = os.path.join(OUT, f"{self.tag}_{self.shots:02d}_{name}.png")
        run("import", "-window", self.wid, path)
        print("screenshot", path)

    # --- doing ---
    def click_at(self, x, y):
        run("xdotool", "mousemove", "--window", self.wid, str(int(x)), str(int(y)))
        time.sleep(0.15)
        run("xdotool", "click", "1")
        time.sleep(0.25)

    def click(self, path):
        w = self.widget(path)
        assert w["interactable"], f"{path} does not take clicks: {w}"
        x, y, width, height = w["rect"]
        self.click_at(x + width / 2, y + height / 2)

    def drag(self, points):
        run("xdotool", "mousemove", "--window", self.wid, str(int(points[0][0])), str(int(points[0][1])))
        time.sleep(0.15)
        run("xdotool", "mousedown", "1")
        time.sleep(0.15)
        for x, y in points[1:]:
            run("xdotool", "mousemove", "--window", self.wid, str(int(x)), str(int(y)))
            time.sleep(0.3)  # a frame sees each point, even on a slow (sanitizer) build
        run("xdotool", "mouseup", "1")
        time.sleep(0.25)

    def hold_until(self, name, what, test, seconds=20):
        run("xdotool", "keydown", "--window", self.wid, name)
        try:
            return self.wait(what, test, seconds)
        finally:
            run("xdotool", "keyup", "--window", self.wid, name)

    def key(self, name, hold=0.0):
        if hold:
            run("xdotool", "keydown", "--window", self.wid, name)
            time.sleep(hold)
            run("xdotool", "keyup", "--window", self.wid, name)
        else:
            run("xdotool", "key", "--window", self.wid, name)
        time.sleep(0.2)

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
        code = self.proc.wait(timeout=20)
        self.log.close()
        return code


class MapView:
    """Cell centres on the screen, from the layout: the editor opens with its camera on the
    hero's cell at zoom 1, and the camera shows 8 * 1280 / 720 * 2 world units across."""

    def __init__(self, window, centre_cell, zoom=1.0):
        w, h = window
        ortho = 8 * 2 * 1280 / 720 * h / w * 0.5 / zoom
        self.ppu = h / (2 * ortho)
        self.w, self.h, self.centre = w, h, centre_cell

    def at(self, x, y):
        return (self.w / 2 + (x - self.centre[0]) * self.ppu, self.h / 2 - (y - self.centre[1]) * self.ppu)


def check_layout(ui, only=None):
    """No two widgets a player reads or clicks overlap, and none leaves the window. A button's
    own label and icon belong to it; a modal dialog is checked on its own (only=its path)."""
    w, h = ui["window"]
    widgets = [x for x in ui["widgets"] if only is None or x["path"].startswith(only)]
    buttons = [x["path"] for x in widgets if x["interactable"]]

    def owner(path):
        best = None
        for b in buttons:
            if path == b or path.startswith(b + "/"):
                if best is None or len(b) > len(best):
                    best = b
        return best or path

    # The map's touch area lies behind the whole screen by design: it is the cave itself.
    seen = [x for x in widgets if (x["interactable"] or x["text"].strip()) and not x["path"].endswith("MapTouchZone")]
    problems = []
    for x in seen:
        rx, ry, rw, rh = x["rect"]
        if rx < 0 or ry < 0 or rx + rw > w or ry + rh > h:
            problems.append(f"{x['path']} {x['rect']} leaves the {w}x{h} window")
    for i, a in enumerate(seen):
        for b in seen[i + 1:]:
            if owner(a["path"]) == owner(b["path"]):
                continue
            if a["path"].startswith(b["path"] + "/") or b["path"].startswith(a["path"] + "/"):
                continue
            ax, ay, aw, ah = a["rect"]
            bx, by, bw, bh = b["rect"]
            ow = min(ax + aw, bx + bw) - max(ax, bx)
            oh = min(ay + ah, by + bh) - max(ay, by)
            if ow > 1 and oh > 1:
                problems.append(f"{a['path']} {a['rect']} overlaps {b['path']} {b['rect']}")
    if problems:
        raise SystemExit(f"layout of {ui['screen']} at {w}x{h}:\n  " + "\n  ".join(problems))
    print(f"layout of {ui['screen']} at {w}x{h}: {len(seen)} widgets, no overlap")


def open_and_keep(g):
    """The delete dialog opens over the editor and KEEP closes it."""
    g.click("DeleteGroup/DeleteLevel")
    ui = g.wait("the delete dialog", lambda u: any(w["path"].endswith("DeleteConfirm") for w in u["widgets"]))
    check_layout(ui, only="Canvas/DeleteDialog")
    g.shot("delete_dialog")
    g.click("DeleteCancel")
    g.wait("the dialog closed", lambda u: not any(w["path"].endswith("DeleteConfirm") for w in u["widgets"]))


def read_level(data, slot):
    with open(os.path.join(data, f"user_level_{slot}.txt")) as f:
        return f.read().splitlines()


def wide_session():
    data = os.path.join(OUT, "data-wide")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    g = Game((1280, 720), data, "wide")
    try:
        ui = g.screen("editor - menu")
        assert g.widget("slot_0 text", ui)["text"] == "+", g.widget("slot_0 text", ui)
        assert g.widget("slot_1 text", ui)["text"] == "-"
        assert g.widget("slot_0", ui)["interactable"] and not g.widget("slot_1", ui)["interactable"]
        check_layout(ui)
        g.shot("slot_menu")

        g.click("slot_0")
        ui = g.screen("editor - edit")
        assert g.widget("LevelTitle", ui)["text"] == "USER LEVEL 1"
        check_layout(ui)
        g.shot("new_level")
        view = MapView(ui["window"], (1, 1))

        g.click("Tools/Eraser")
        g.click_at(*view.at(1, 1))
        g.shot("hero_erased")
        ui = g.wait("the hero counter at 0", lambda u: g.widget("HeroCounter text", u)["text"] == "0")
        assert "needs 1 hero, has 0" in g.widget("PlayProblem", ui)["text"], g.widget("PlayProblem", ui)

        g.click("Tiles/EarthTile")
        g.drag([view.at(1, 1), view.at(1, 2), view.at(2, 3)])  # one stroke, over the old exit too
        g.shot("earth_painted")
        g.click("EntitiesPanel1/Diamond")
        g.click_at(*view.at(2, 2))
        g.click("EntitiesPanel1/Hero")
        g.click_at(*view.at(1, 2))
        g.click("EntitiesPanel1/Exit")
        g.click_at(*view.at(3, 2))
        g.shot("diamond_hero_exit")
        ui = g.wait("a playable level", lambda u: not any(w["path"].endswith("PlayProblem") for w in u["widgets"]))

        g.click("EntitiesPanel1/Boulder")
        g.drag([view.at(1, 1), view.at(2, 1)])
        g.shot("boulders_painted")
        g.click("History/Undo")
        g.shot("boulders_undone")
        ui = g.ui.read()
        assert g.widget("History/Redo", ui)["interactable"], "redo should be offered after an undo"

        open_and_keep(g)

        g.click("PlayButton")
        g.screen("play")
        time.sleep(4.5)  # the hero appears after three seconds
        g.shot("play")
        # Right until the hero has taken the diamond and walked into the exit.
        g.hold_until("Right", "the level won", lambda u: any(w["path"].endswith("ContinueButton") for w in u["widgets"]))
        g.shot("level_won")
        g.key("Return")
        ui = g.screen("editor - edit")
        g.shot("back_in_editor")
        assert read_level(data, 0) == PAINTED_LEVEL, read_level(data, 0)

        g.click("ExitButton")
        ui = g.screen("editor - menu")
        assert g.widget("slot_0 text", ui)["text"] == "1", g.widget("slot_0 text", ui)
        assert g.widget("slot_1 text", ui)["text"] == "+"
        g.shot("slot_used")
        g.key("Escape")  # leaves the slot menu: with no main menu, the program ends
        code = g.proc.wait(timeout=20)
        assert code == 0, f"the game exited with status {code}"
        assert read_level(data, 0) == PAINTED_LEVEL, read_level(data, 0)
        print("level on disk:", read_level(data, 0))
    finally:
        g.close()
    return data


def tall_session(wide_data):
    data = os.path.join(OUT, "data-tall")
    shutil.rmtree(data, ignore_errors=True)
    shutil.copytree(wide_data, data)
    g = Game((1080, 2400), data, "tall")
    try:
        ui = g.screen("editor - menu")
        check_layout(ui)
        g.shot("slot_menu")
        g.click("slot_0")
        ui = g.screen("editor - edit")
        check_layout(ui)
        g.shot("editor")
        open_and_keep(g)
        assert read_level(data, 0) == PAINTED_LEVEL
    finally:
        g.close()


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in os.listdir(OUT):  # screenshots of an earlier run would mislead
        if name.endswith(".png"):
            os.remove(os.path.join(OUT, name))
    display = Display()
    try:
        data = wide_session()
        tall_session(data)
    finally:
        display.close()
    print("screenshots in", OUT)


main()
