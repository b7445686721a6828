#!/usr/bin/env python3
"""The level editor in a real window, driven by xdotool like a player with a mouse.

At 1280x720: open the slot menu, take the free slot, erase the default hero, paint earth,
a diamond, the hero and the exit, paint a stroke of boulders and undo it, press play, win the
level with the arrow keys, come back to the editor, leave it, and find the slot USED with the
level on disk as painted; back on the main menu Esc asks whether to quit and Enter quits. A
fast stroke (the pointer moves in the frame it went down) paints its first cell too. At
1080x2400 (a phone held upright): open the slot menu and the editor and the delete dialog. At every step a screenshot is kept in OUT_DIR, and the
widgets of each screen must neither overlap nor leave the window.

usage: editor_test.py TUMBLEGROT_EXE OUT_DIR
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from window_ui import WAIT_SECONDS, Display, Game as WindowGame, check_layout  # noqa: E402

EXE, OUT = sys.argv[1], sys.argv[2]
DEFAULT_LEVEL = ["####", "#-&#", "#--#", "#@-#", "####"]
PAINTED_LEVEL = ["####", "#--#", "#@*&", "#--#", "####"]


class Game(WindowGame):
    """The game opened on the slot menu."""

    def __init__(self, size, data, tag):
        super().__init__(EXE, OUT, size, data, tag, ["--scene", "editor - menu", "--seed", "5"])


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


def check_editor_layout(ui, only=None):
    # The map's touch area lies behind the whole screen by design: it is the cave itself.
    check_layout(ui, only, behind=("MapTouchZone",))


def open_and_keep(g):
    """The delete dialog opens over the editor and KEEP closes it."""
    g.click("DeleteGroup/DeleteLevel")
    ui = g.wait("the delete dialog", lambda u: any(w["path"].endswith("DeleteConfirm") for w in u["widgets"]))
    check_editor_layout(ui, only="Canvas/DeleteDialog")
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
        check_editor_layout(ui)
        g.shot("slot_menu")

        g.click("slot_0")
        ui = g.screen("editor - edit")
        assert g.widget("LevelTitle", ui)["text"] == "USER LEVEL 1"
        check_editor_layout(ui)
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
        g.hero_playing()  # it appears after three seconds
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
        g.key("Escape")  # leaves the slot menu for the main menu
        g.screen("main menu")
        g.shot("main_menu")
        g.key("Escape")  # and the main menu asks whether to quit
        g.shown("QuitQuestionConfirm")
        g.key("Return")  # QUIT
        code = g.proc.wait(timeout=WAIT_SECONDS)
        assert code == 0, f"the game exited with status {code}"
        assert read_level(data, 0) == PAINTED_LEVEL, read_level(data, 0)
        print("level on disk:", read_level(data, 0))
    finally:
        g.close()
    return data


def fast_stroke_session():
    """A stroke of walls whose pointer moves on in the very frame it went down: the cell it
    went down on is painted, and the next one."""
    data = os.path.join(OUT, "data-fast")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    g = Game((1280, 720), data, "fast")
    try:
        g.screen("editor - menu")
        g.click("slot_0")
        ui = g.screen("editor - edit")
        view = MapView(ui["window"], (1, 1))
        g.click("Tiles/WallTile")
        (x1, y1), (x2, y2) = view.at(1, 2), view.at(2, 2)
        # xdotool's own pauses pace the pointer: down and a move at once, then up a moment later.
        g.run("xdotool", "mousemove", "--window", g.wid, str(int(x1)), str(int(y1)), "sleep", "0.3", "mousedown", "1",
              "mousemove", "--window", g.wid, str(int(x2)), str(int(y2)), "sleep", "0.3", "mouseup", "1")
        g.wait("the stroke ended (it can be undone)", lambda u: g.widget("History/Undo", u)["interactable"])
        g.shot("fast_stroke")
        g.click("ExitButton")  # saves the level
        g.screen("editor - menu")
        level = read_level(data, 0)
        assert level[2] == "####", f"the stroke's first cell is painted too: {level}"
        print("fast stroke:", level)
    finally:
        g.close()


def tall_session(wide_data):
    data = os.path.join(OUT, "data-tall")
    shutil.rmtree(data, ignore_errors=True)
    shutil.copytree(wide_data, data)
    g = Game((1080, 2400), data, "tall")
    try:
        ui = g.screen("editor - menu")
        check_editor_layout(ui)
        g.shot("slot_menu")
        g.click("slot_0")
        ui = g.screen("editor - edit")
        check_editor_layout(ui)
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
    display = Display(OUT)
    try:
        data = wide_session()
        fast_stroke_session()
        tall_session(data)
    finally:
        display.close()
    print("screenshots in", OUT)


main()
