#!/usr/bin/env python3
"""The game from launch to a won level and back, with no pointer at all: once with the
keyboard (xdotool keys, never a mouse event), once with a game controller (SDL's virtual
joystick, TG_TEST_VIRTUAL_PAD) for every menu.

Each run, at 1280x720 on a fresh per-user folder: the main menu opens with the focus on
level 1, the next level to play; the options panel takes the focus, a slider moves with
left and right, the on-screen controls are set to "always", OK keeps both; the about panel
opens and back closes it; a rewarded video started from the page and closed early with back
pays nothing, one watched to the end shows the reward panel, which back closes. Level 1 is
played by taps of the arrows (or the d-pad), one cell each; Start pauses and resumes on the
pad; the won level's CONTINUE has the focus, and leads back to the menu, where level 2 has
it now. Back asks "Quit Tumblegrot?": back again stays, QUIT ends the game with status 0,
and the stored options hold what the panel set.

Then, by keys, the screens the road above does not pass: the pack strip's next page, the
leaderboard (back closes it), the editor's slot menu, the editor and its delete dialog (back
keeps the level, then leaves), a paused level whose exit asks before the run is lost (back
stays), and a level run out of time: a life lost (TRY AGAIN has the focus, back asks before
leaving), then the game over (back is CONTINUE, never a pause). Every screen's focus is kept
as a screenshot in OUT_DIR. The waits are on what --ui-out shows, never on the clock.

usage: keys_test.py TUMBLEGROT_EXE OUT_DIR
"""
import json
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from window_ui import Display, Game, matches  # noqa: E402

EXE, OUT = sys.argv[1], sys.argv[2]
# Level 1 of the first pack, by taps: right, down to the first diamond and on to the second,
# left to it, then across to the third and down to the exit.
LEVEL_1_TAPS = ["right"] * 6 + ["down"] * 4 + ["left"] * 3 + ["down"] + ["right"] * 7 + ["down"] * 2 + ["right"]
TAP_EVERY = 0.3  # seconds: a move takes about a quarter of a second
LEVEL_1 = "Pack first_steps/Levels/Level 1"
LEVEL_2 = "Pack first_steps/Levels/Level 2"


def focused(ui):
    for w in ui["widgets"]:
        if w.get("focused"):
            return w
    return None


def centre(w):
    x, y, width, height = w["rect"]
    return x + width / 2, y + height / 2


class Keys:
    """The keyboard, through xdotool's key events to the window (no pointer moves)."""
    names = {"up": "Up", "down": "Down", "left": "Left", "right": "Right", "ok": "Return", "back": "Escape",
             "tab": "Tab", "pause": "p"}

    def __init__(self, game):
        self.g = game

    def press(self, what):
        self.g.run("xdotool", "key", "--window", self.g.wid, self.names[what])
        time.sleep(0.15)


class Pad:
    """A game controller: each command a line appended to the file the game's virtual pad reads."""
    names = {"up": "up", "down": "down", "left": "left", "right": "right", "ok": "a", "back": "b", "pause": "start"}

    def __init__(self, game, path):
        self.g, self.path = game, path

    def press(self, what):
        with open(self.path, "a") as f:
            f.write(f"tap {self.names[what]}\n")
        time.sleep(0.15)


def focus_on(g, drv, path, limit=30):
    """Moves the focus to the widget at path with the arrows (the d-pad), towards it each time,
    as a player would; across the other way when a way leads nowhere."""
    blocked = set()
    for _ in range(limit):
        ui = g.ui.read()
        f = focused(ui)
        if f and matches(f, path):
            return ui
        if f is None:
            drv.press("down")
            continue
        (fx, fy), (tx, ty) = centre(f), centre(g.widget(path, ui))
        dx, dy = tx - fx, ty - fy
        ways = (["right" if dx > 0 else "left", "down" if dy > 0 else "up"] if abs(dx) > abs(dy)
                else ["down" if dy > 0 else "up", "right" if dx > 0 else "left"])
        way = next((w for w in ways if (f["path"], w) not in blocked), ways[0])
        drv.press(way)
        moved = wait_focus_change(g, f["path"])
        if not moved:
            blocked.add((f["path"], way))
    raise SystemExit(f"the focus did not reach {path}; it is on {focused(g.ui.read())}")


def wait_focus_change(g, was, seconds=3):
    end = time.time() + seconds
    while time.time() < end:
        f = focused(g.ui.read() or {"widgets": []})
        if f and f["path"] != was:
            return True
        time.sleep(0.05)
    return False


def expect_focus(g, path, what):
    ui = g.wait(what, lambda ui: focused(ui) is not None and matches(focused(ui), path))
    return ui


def press_on(g, drv, path, what="ok"):
    focus_on(g, drv, path)
    drv.press(what)


def prefs(data):
    with open(os.path.join(data, "prefs.json")) as f:
        return json.load(f)


def one_run(display, tag, pad_file=None):
    data = os.path.join(OUT, f"data-{tag}")
    shutil.rmtree(data, ignore_errors=True)
    if pad_file:
        open(pad_file, "w").close()
        os.environ["TG_TEST_VIRTUAL_PAD"] = pad_file
    try:
        g = Game(EXE, OUT, (1280, 720), data, tag, ["--seed", "1", "--ads", "ok", "--ad-countdown", "50"])
    finally:
        os.environ.pop("TG_TEST_VIRTUAL_PAD", None)
    drv = Pad(g, pad_file) if pad_file else Keys(g)
    try:
        g.screen("main menu")
        if pad_file:
            g.logged("virtual pad: attached")
        expect_focus(g, LEVEL_1, "the focus on level 1")
        g.shot("menu_focus_on_level_1")
        if not pad_file:  # Tab goes through the menu in reading order, and round
            start = focused(g.ui.read())["path"]
            seen = set()
            for _ in range(40):
                drv.press("tab")
                wait_focus_change(g, focused(g.ui.read())["path"], 1)
                seen.add(focused(g.ui.read())["path"])
                if focused(g.ui.read())["path"] == start:
                    break
            assert focused(g.ui.read())["path"] == start, "Tab comes round to where it started"
            assert any(p.endswith("OptionsButton") for p in seen) and any(p.endswith("NextButton") for p in seen), seen

        # Options: the focus goes into the panel, a slider moves, a choice is made, OK keeps them.
        press_on(g, drv, "MenuButtons/OptionsButton")
        g.shown("OptionsBox")
        expect_focus(g, "OptionsRows/VolumeSliderRow/VolumeSlider", "the focus on the first slider")
        for _ in range(4):
            drv.press("left")
        g.shot("options_focus")
        press_on(g, drv, "OnScreenControlsRow/OnScreenControls/OnScreenControlsAlways")
        press_on(g, drv, "OptionsBox/OkButton")
        g.gone("OptionsBox")
        stored = prefs(data)
        assert stored["option_SfxVolume"]["f"] < 0.35, f"the volume went down: {stored['option_SfxVolume']}"
        assert stored["option_OnScreenControls"]["f"] == 1, stored["option_OnScreenControls"]
        expect_focus(g, "MenuButtons/OptionsButton", "the focus back on OPTIONS")

        # About: opens with the focus on OK; back closes it.
        press_on(g, drv, "MenuButtons/AboutButton")
        g.shown("AboutPanel")
        expect_focus(g, "AboutOkButton", "the focus on the about panel's OK")
        g.shot("about_focus")
        drv.press("back")
        g.gone("AboutPanel")

        # A rewarded video closed early pays nothing; one watched to the end shows the reward.
        bonus = "Pack first_steps/BonusCorner/VideoBonus/PlayVideoForBonusButton"
        g.shown(bonus)
        press_on(g, drv, bonus)
        g.shown("TestAdCloseButton")
        expect_focus(g, "TestAdCloseButton", "the focus on the ad's close button")
        g.shot("test_ad_focus")
        drv.press("back")
        g.gone("TestAd")
        g.shown(bonus)  # the next video, loaded after the reward would have shown
        assert not g.has("RewardBox"), "a video closed early pays nothing"
        press_on(g, drv, bonus)
        g.showing("TestAdCountdown", "reward earned")
        drv.press("back")
        g.shown("RewardBox")
        expect_focus(g, "RewardOkButton", "the focus on the reward's OK")
        g.shot("reward_focus")
        drv.press("back")
        g.gone("RewardBox")

        # Level 1, by taps: the controls show (the option says always) once the hero plays.
        press_on(g, drv, LEVEL_1)
        g.screen("play")
        g.hero_playing()
        g.shown("joystick")
        if pad_file:  # Start pauses, and resumes
            drv.press("pause")
            g.shown("GamePausedDisplay")
            g.shot("play_paused_focus")
            drv.press("pause")
            g.gone("GamePausedDisplay")
        for way in LEVEL_1_TAPS:
            drv.press(way)
            time.sleep(TAP_EVERY - 0.15)
        g.shown("LevelWonDisplay")
        expect_focus(g, "ContinueButton", "the focus on CONTINUE")
        g.shot("level_won_focus")
        drv.press("ok")
        g.screen("main menu")
        expect_focus(g, LEVEL_2, "the focus on level 2, the next to play")
        assert g.text(LEVEL_1 + "/Level 1 score") != "---", "level 1 shows its hiscore"

        # Back asks; back again stays; QUIT quits.
        drv.press("back")
        g.shown("QuitQuestionBox")
        expect_focus(g, "QuitQuestionConfirm", "the focus on QUIT")
        assert g.text("QuitQuestionText") == "Quit Tumblegrot?"
        g.shot("quit_question_focus")
        drv.press("back")
        g.gone("QuitQuestionBox")
        drv.press("back")
        g.shown("QuitQuestionBox")
        drv.press("ok")
        code = g.proc.wait(timeout=20)
        assert code == 0, f"QUIT ends the game with status {code}"
    finally:
        g.close()
    with open(g.log_path) as f:
        log = f.read()
    assert "e_exit_game" in open(os.path.join(data, "analytics.jsonl")).read(), "the exit is reported"
    print(f"{tag}: from launch to level 1 won and back, options, about, two videos and quit, "
          f"with no pointer ({len(LEVEL_1_TAPS)} taps, {len(log.splitlines())} log lines)")


def tour(display):
    data = os.path.join(OUT, "data-tour")
    shutil.rmtree(data, ignore_errors=True)
    g = Game(EXE, OUT, (1280, 720), data, "tour", ["--seed", "1", "--ads", "off"])
    drv = Keys(g)
    try:
        g.screen("main menu")
        expect_focus(g, LEVEL_1, "the focus on level 1")
        # The next page: its own arrow takes the focus where the last one was.
        press_on(g, drv, "Pack first_steps/NextButton")
        expect_focus(g, "Pack boulder_puzzles/NextButton", "the focus on the next page's arrow")
        g.shot("next_page_focus")
        press_on(g, drv, "Pack boulder_puzzles/PrevButton")
        expect_focus(g, LEVEL_1, "the first page again, on the widget nearest the arrow that turned it")

        press_on(g, drv, "MenuButtons/LeaderboardButton")
        g.shown("LeaderboardCloseButton")
        expect_focus(g, "LeaderboardCloseButton", "the focus on the leaderboard's close button")
        g.shot("leaderboard_focus")
        drv.press("back")
        g.gone("Leaderboard")

        press_on(g, drv, "MenuButtons/EditorButton")
        g.screen("editor - menu")
        expect_focus(g, "slot_0", "the focus on the first free slot")
        g.shot("slot_menu_focus")
        drv.press("ok")
        g.screen("editor - edit")
        expect_focus(g, "Tiles/VoidTile", "the focus on the first tile")
        g.shot("editor_focus")
        press_on(g, drv, "DeleteGroup/DeleteLevel")
        g.shown("DeleteCancel")
        expect_focus(g, "DeleteCancel", "the focus on KEEP")
        g.shot("delete_dialog_focus")
        drv.press("back")
        g.gone("DeleteCancel")
        drv.press("back")
        g.screen("editor - menu")
        expect_focus(g, "slot_0", "the focus on the level just made")
        drv.press("back")
        g.screen("main menu")

        # A level, paused: the exit asks, and back stays.
        press_on(g, drv, LEVEL_1)
        g.screen("play")
        g.hero_playing()
        drv.press("right")  # the first order starts the timer
        g.wait("the timer to run", lambda ui: g.text("TimerText", ui) != "120")
        drv.press("pause")
        g.shown("GamePausedDisplay")
        expect_focus(g, "HudGroup/PauseButton", "the focus on the pause button")
        press_on(g, drv, "HudGroup/ExitButton")
        g.shown("LeaveLevelQuestionBox")
        expect_focus(g, "LeaveLevelQuestionCancel", "the focus on STAY")
        assert g.text("LeaveLevelQuestionText") == "Leave the level? The run is lost."
        g.shot("leave_question_focus")
        drv.press("back")
        g.gone("LeaveLevelQuestionBox")
        g.shown("GamePausedDisplay")
        drv.press("pause")
        g.gone("GamePausedDisplay")
    finally:
        g.close()

    # A level run out of time, twice.
    level = os.path.join(OUT, "short.txt")
    with open(level, "w") as f:
        f.write("######\n#@..&#\n######\n")
    g = Game(EXE, OUT, (1280, 720), data, "tour_end", ["--level", level, "--timer", "2", "--lives", "2"])
    drv = Keys(g)
    try:
        g.screen("play")
        g.hero_playing()
        drv.press("left")  # the first order: the two seconds run out
        g.shown("TryAgainButton")
        expect_focus(g, "TryAgainButton", "the focus on TRY AGAIN")
        g.shot("life_lost_focus")
        drv.press("back")
        g.shown("LeaveLevelQuestionBox")
        assert not g.has("GamePausedDisplay"), "no pause over the banner"
        drv.press("back")
        g.gone("LeaveLevelQuestionBox")
        drv.press("ok")  # TRY AGAIN
        g.wait("the level again", lambda ui: not g.has("TryAgainButton", ui))
        g.hero_playing()
        drv.press("left")
        g.shown("ContinueButton")
        expect_focus(g, "ContinueButton", "the focus on CONTINUE at the game over")
        assert g.text("ContinueButtonText") == "GAME OVER"
        g.shot("game_over_focus")
        drv.press("back")  # CONTINUE: a one-level launch ends there
        code = g.proc.wait(timeout=20)
        assert code == 0, f"CONTINUE ends the one-level launch with status {code}"
        assert not g.has("GamePausedDisplay"), "back at the game over is CONTINUE, never a pause"
    finally:
        g.close()
    print("tour: the next page, the leaderboard, the slot menu, the editor and its dialog, the leave "
          "question, a life lost and the game over, each with its focus")


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in os.listdir(OUT):  # screenshots of an earlier run would mislead
        if name.endswith(".png"):
            os.remove(os.path.join(OUT, name))
    display = Display(OUT)
    try:
        one_run(display, "keys")
        one_run(display, "pad", os.path.join(OUT, "pad-commands.txt"))
        tour(display)
    finally:
        display.close()


if __name__ == "__main__":
    main()
