#!/usr/bin/env python3
"""Every screen of the game made for a finger, in a real window of a phone's shape and density.

In a window of WxH pixels at DPI dots per inch (default 1080x2400 at 420, a phone held
upright) with the on-screen controls (--touch), read through --ui-out: every widget a player
presses takes the pointer over at least 48 x 48 dp of the window, no two of those overlap, and
no text is drawn under 12 dp. Seen in turn: the main menu and each page of its strip, the
the menu with the keys' focus ring shown and the question before quitting, the options, about
and leaderboard panels, the editor's slot menu, the editor and its delete question, a level
playing and paused, the question before leaving it, the test ad after it, and, in launches of
their own, a death, the game over and a win. Each screen is kept as a screenshot in OUT_DIR.

usage: touch_test.py TUMBLEGROT_EXE OUT_DIR [WxH DPI]
"""
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from window_ui import SURFACES, Display, Game, check_fingertips, check_layout  # noqa: E402

EXE, OUT = sys.argv[1], sys.argv[2]
SIZE = tuple(int(v) for v in sys.argv[3].split("x")) if len(sys.argv) > 3 else (1080, 2400)
DPI = sys.argv[4] if len(sys.argv) > 4 else "420"
PAGES = ["first_steps", "boulder_puzzles", "monster_mayhem", "Adventure"]


def fresh(name, prefs=None):
    data = os.path.join(OUT, name)
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    if prefs:
        with open(os.path.join(data, "prefs.json"), "w") as f:
            json.dump({k: {"i": v} for k, v in prefs.items()}, f)
    return data


def write(name, lines):
    path = os.path.join(OUT, name)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return path


class Phone(Game):
    def __init__(self, data, tag, args=()):
        super().__init__(EXE, OUT, SIZE, data, tag, ["--dpi", DPI, "--touch", "--seed", "1"] + list(args))

    def audit(self, what, ui, only=None):
        check_fingertips(ui, what, only)
        check_layout(ui, only, behind=SURFACES)
        self.shot(what.replace(" ", "_"))

    def current_page(self, ui=None):
        ui = ui or self.ui.read()
        strip = self.widget("Canvas/PacksPanel", ui)["rect"]
        for name in PAGES:
            path = f"PacksContent/Pack {name}"
            if self.has(path, ui):
                r = self.widget(path, ui)["rect"]
                if abs(r[0] - strip[0]) <= 1 and abs(r[2] - strip[2]) <= 1:
                    return name
        return None

    def leave_level(self):
        """The HUD's exit button, the question it asks (audited), and LEAVE."""
        self.click("HudGroup/ExitButton")
        self.audit("leave question", self.shown("LeaveLevelQuestionConfirm"),
                   only="LeaveLevelQuestionCanvas/LeaveLevelQuestion")
        self.click("LeaveLevelQuestionConfirm")


def menus_editor_and_a_level():
    # Every adventure size open, so that its page shows all its buttons.
    data = fresh("data-menus", {"adv_Adventure__advUnlockCounter": 100000, "adv_Adventure__advWinsTiny": 50,
                                "adv_Adventure__advWinsSmall": 50, "adv_Adventure__advWinsMedium": 50,
                                "adv_Adventure__advWinsLarge": 50})
    g = Phone(data, "menus", ["--ads", "ok", "--ad-countdown", "1"])
    try:
        ui = g.screen("main menu", 30)
        ui = g.shown("PlayVideoForBonusButton", 20)  # the page's video, once one has loaded
        g.audit("main menu", ui)
        # The keys' ring on a widget takes no touch and covers no hit area; a tap hides it.
        g.key("Tab")
        ui = g.wait("the keys' focus", lambda u: any(w.get("focused") for w in u["widgets"]))
        g.audit("main menu with the focus ring", ui)
        g.key("Escape")  # back asks before quitting
        g.audit("quit question", g.shown("QuitQuestionCancel"), only="QuitQuestionCanvas/QuitQuestion")
        g.click("QuitQuestionCancel")
        g.gone("QuitQuestionCancel")
        for here, there in zip(PAGES, PAGES[1:]):
            g.click(f"Pack {here}/NextButton")
            ui = g.wait(f"the page of {there}", lambda u, t=there: g.current_page(u) == t)
            g.audit(f"page {there}", ui)
        for here, there in zip(reversed(PAGES), list(reversed(PAGES))[1:]):
            g.click(f"Pack {here}/PrevButton")
            g.wait(f"the page of {there}", lambda u, t=there: g.current_page(u) == t)

        for button, box, root, close in (("OptionsButton", "OptionsBox", "OptionsCanvas/OptionsPanel", "OkButton"),
                                         ("AboutButton", "AboutBox", "PanelsCanvas/AboutPanel", "AboutOkButton")):
            g.click(button)
            g.audit(box, g.shown(box), only=root)
            g.click(close)
            g.gone(box)
        g.click("LeaderboardButton")
        g.audit("leaderboard", g.shown("LeaderboardCloseButton"), only="Leaderboard")
        g.click("LeaderboardCloseButton")
        g.gone("LeaderboardCloseButton")

        g.click("EditorButton")
        g.audit("slot menu", g.screen("editor - menu"))
        g.click("slot_0")
        g.audit("editor", g.screen("editor - edit"))
        g.click("DeleteGroup/DeleteLevel")
        g.audit("delete question", g.shown("DeleteConfirm"), only="Canvas/DeleteDialog")
        g.click("DeleteCancel")
        g.gone("DeleteConfirm")
        g.click("TopBar/ExitButton")
        g.screen("editor - menu")
        g.click("ExitButton")
        g.screen("main menu")

        g.click("Pack first_steps/Levels/Level 1")
        g.screen("play")
        g.audit("play", g.shown("joystick"))
        g.click("HudGroup/PauseButton")
        g.audit("paused", g.shown("GamePausedDisplay"))
        g.click("HudGroup/PauseButton")
        g.gone("GamePausedDisplay")
        g.leave_level()
        g.audit("test ad", g.shown("TestAdCloseButton", 20), only="TestAd")
        g.click("TestAdCloseButton")
        g.screen("main menu", 20)
    finally:
        g.close()


def end_of_runs():
    # Out of time twice (the hero digs a cell and is walled in from the exit), then a win.
    stuck = write("stuck.txt", ["######", "#@-#&#", "######"])
    script = write("stuck.in", ["20 R", "20 -"] * 500)  # the orders go on after a retry
    g = Phone(fresh("data-died"), "died", ["--level", stuck, "--timer", "2", "--lives", "2", "--input", script])
    try:
        g.audit("died", g.shown("TryAgainButton", 30))
        g.click("TryAgainButton")
        g.shown("ContinueButton", 30)
        g.audit("game over", g.shown("RewardedVideoExtraLifeButton", 20))
    finally:
        g.close()
    small = write("small.txt", ["#####", "#@*&#", "#####"])
    walk = write("walk.in", ["400 R"])
    g = Phone(fresh("data-won"), "won", ["--level", small, "--input", walk])
    try:
        g.audit("won", g.shown("ContinueButton", 30))
    finally:
        g.close()


def main():
    os.makedirs(OUT, exist_ok=True)
    display = Display(OUT)
    try:
        menus_editor_and_a_level()
        end_of_runs()
    finally:
        display.close()
    print(f"touch test: every screen made for a finger at {SIZE[0]}x{SIZE[1]}, {DPI} dpi; screenshots in {OUT}")


if __name__ == "__main__":
    main()
