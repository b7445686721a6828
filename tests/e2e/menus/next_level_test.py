#!/usr/bin/env python3
"""From a won level straight to the next, in a real window at 1280x720, by mouse.

From a fresh per-user folder: level 1 of the first pack is started from the menu and won by
its own winning script (--input); the win banner offers REPLAY, CONTINUE and NEXT LEVEL.
NEXT LEVEL leads through the interstitial stop, which counts the visit as it does for
CONTINUE (the launch's countdown of 2: this first visit skips its ad), then level 2 starts,
not the menu; its exit button leads through the stop again, which now shows the test ad,
and its close button returns to the menu, where two levels are open. The analytics lines
come in the order a player made them. A second launch whose countdown lets the first visit
show an ad (--ad-countdown 1) gets that ad on the way to level 2. Screenshots land in
OUT_DIR.

usage: next_level_test.py TUMBLEGROT_EXE SOURCE_DIR OUT_DIR
"""
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from window_ui import Display, Game  # noqa: E402

EXE, SOURCE, OUT = sys.argv[1], sys.argv[2], sys.argv[3]
WIN_LEVEL_1 = os.path.join(SOURCE, "assets", "LevelsPacks", "first_steps", "01_first_steps.win")
LEVEL = "PacksContent/Pack first_steps/Levels/Level {0}"
STOP = "InterstitialAdSceneController: "


def analytics(data):
    path = os.path.join(data, "analytics.jsonl")
    if not os.path.exists(path):
        return []
    return [json.loads(line)["name"] for line in open(path, encoding="utf-8") if line.endswith("\n")]


def stop_lines(g):
    """The interstitial stop's lines of the game's log, in order."""
    with open(g.log_path) as f:
        return [line.split(STOP, 1)[1].strip() for line in f if STOP in line]


def in_order(names, wanted):
    """wanted appear in names in that order, each right after the one before among them."""
    start = len(names) - 1 - names[::-1].index(wanted[0]) if wanted[0] in names else -1
    assert start >= 0 and names[start:start + len(wanted)] == wanted, f"expected {wanted} in order, in {names}"


def win_level_1(g):
    g.screen("main menu", 30)
    g.click(LEVEL.format(1))
    g.screen("play")
    ui = g.shown("NextLevelButton", 60)
    for button, line in (("ReplayButton", "Play this level again - key R"),
                         ("NextLevelButton", "On to the next level - key N")):
        assert g.widget(button, ui)["interactable"]
        assert g.text(f"{button} line text", ui) == line, g.text(f"{button} line text", ui)
    assert g.has("ContinueButton", ui)
    return ui


def next_level_then_exit(data):
    g = Game(EXE, OUT, (1280, 720), data, "next", ["--seed", "1", "--input", WIN_LEVEL_1])
    try:
        win_level_1(g)
        g.shot("level_1_won")
        g.click("NextLevelButton")
        ui = g.wait("level 2", lambda u: u["screen"] == "play" and "\n2" in g.text("LevelTitleText", u))
        assert g.text("LevelTitleText", ui) == "First Steps\n2", g.text("LevelTitleText", ui)
        assert stop_lines(g)[:2] == ["skip inter ad, counter not reached", "done or error, go to main menu"], \
            stop_lines(g)
        in_order(analytics(data), ["e_p_win_perfect", "e_p_unlock_next_level", "s_ad_inter", "e_play_pack_fs_02", "s_play"])
        g.shot("level_2")

        # The next visit of the stop is the second: its ad shows, as after two CONTINUEs. Level 2
        # is running: the exit asks first.
        g.click("HudGroup/ExitButton")
        g.shown("LeaveLevelQuestionConfirm")
        g.click("LeaveLevelQuestionConfirm")
        g.shown("TestAdCloseButton", 30)
        g.shot("ad_on_the_second_stop")
        assert "ad is loaded, show and wait." in stop_lines(g), stop_lines(g)
        g.click("TestAdCloseButton")
        ui = g.screen("main menu", 30)
        assert not g.has(LEVEL.format(2) + "/Level 2 lock", ui) and g.has(LEVEL.format(3) + "/Level 3 lock", ui)
        g.shot("menu_after")
        names = analytics(data)
        in_order(names, ["e_play_pack_fs_01", "s_play"])
        in_order(names, ["e_p_exit", "s_ad_inter", "s_main_menu"])
        assert names.count("s_ad_inter") == 2, names
    finally:
        g.close()


def next_level_with_an_ad(data):
    g = Game(EXE, OUT, (1280, 720), data, "next_ad", ["--seed", "1", "--input", WIN_LEVEL_1, "--ad-countdown", "1"])
    try:
        win_level_1(g)
        g.click("NextLevelButton")
        g.shown("TestAdCloseButton", 30)
        g.shot("ad_before_level_2")
        g.click("TestAdCloseButton")
        ui = g.wait("level 2", lambda u: u["screen"] == "play" and g.has("LevelTitleText", u) and
                    g.text("LevelTitleText", u) == "First Steps\n2")
        lines = stop_lines(g)
        assert lines[:2] == ["checking if ad is loaded", "ad is loaded, show and wait."], lines
        in_order(analytics(data), ["e_p_unlock_next_level", "s_ad_inter", "e_play_pack_fs_02", "s_play"])
        assert ui["screen"] == "play"
    finally:
        g.close()


def main():
    shutil.rmtree(OUT, ignore_errors=True)
    os.makedirs(OUT)
    display = Display(OUT)
    try:
        next_level_then_exit(os.path.join(OUT, "data"))
        next_level_with_an_ad(os.path.join(OUT, "data-ad"))
    finally:
        display.close()
    print("next level: through the stop as CONTINUE, then level 2")


if __name__ == "__main__":
    main()
