#!/usr/bin/env python3
"""The game from its main menu, in a real window, driven by xdotool like a player with a mouse.

At 1280x720, from a fresh per-user folder: the main menu appears; the options panel moves
the sound volume and OK keeps it; the about panel shows the total; the leaderboard signs in
and opens; level 1 of the first pack is started with a click and won by its own winning
script (--input), CONTINUE leads through the interstitial stop back to the menu, where level
1 shows its hiscore and level 2 is open; the page's video runs the roulette and shows the
reward panel, and level 2's first try starts with the bonus; the play screen's options
panel pauses the game, which stays paused; its exit button asks before the run is lost, and
LEAVE returns to the menu; EXIT quits. A restart finds the volume and the progress kept, and
Esc closes a panel, then asks whether to quit, and Enter quits. With
the adventure unlocked (the player won 100 diamonds in the packs), an adventure of the
smallest size starts and its exit button returns to the menu. At 2400x1080 and 1080x2400
(side by side, on two displays) every page and panel is shown; a drag of the strip shorter
than half a page settles back on its page. Each screen is kept as a screenshot in OUT_DIR,
and its widgets must neither overlap nor leave the window.

usage: menus_test.py TUMBLEGROT_EXE SOURCE_DIR OUT_DIR
"""
import json
import os
import re
import shutil
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from window_ui import WAIT_SECONDS, Display, Game as WindowGame, check_layout as check_widgets  # noqa: E402

EXE, SOURCE, OUT = sys.argv[1], sys.argv[2], sys.argv[3]
WIN_LEVEL_1 = os.path.join(SOURCE, "assets", "LevelsPacks", "first_steps", "01_first_steps.win")
PAGES = ["first_steps", "boulder_puzzles", "monster_mayhem", "Adventure"]
BONUS_TYPES = {1: "TIMER", 2: "LIFE", 3: "ITEM_BOMB", 4: "ITEM_MINE", 5: "DIAMONDS", 6: "ITEM_STICKY_BOMB"}


def check_layout(ui, only=None):
    # The pack strip takes the drags between its pages' buttons: it lies behind them by design.
    check_widgets(ui, only, behind=("Canvas/PacksPanel",))


class Game(WindowGame):
    def __init__(self, size, data, tag, args=(), display=None):
        super().__init__(EXE, OUT, size, data, tag, ["--seed", "1"] + list(args), display)

    def page(self, name):
        return f"PacksContent/Pack {name}"

    def level(self, n, pack="first_steps"):
        return f"{self.page(pack)}/Levels/Level {n}"

    def current_page(self, ui=None):
        """The pack whose page fills the strip (none while it rests between two)."""
        ui = ui or self.ui.read()
        strip = self.widget("Canvas/PacksPanel", ui)["rect"]
        for name in PAGES:
            if self.has(self.page(name), ui):
                r = self.widget(self.page(name), ui)["rect"]
                if abs(r[0] - strip[0]) <= 1 and abs(r[2] - strip[2]) <= 1:
                    return name
        return None

    def turn_to(self, name):
        """The pack strip's arrows, until that pack's page is the one shown."""
        for _ in range(len(PAGES)):
            here = self.current_page()
            if here == name:
                return self.ui.read()
            arrow = "NextButton" if PAGES.index(name) > PAGES.index(here) else "PrevButton"
            self.click(f"{self.page(here)}/{arrow}")
            self.wait(f"the page after {here}", lambda u: self.current_page(u) not in (here, None))
        raise SystemExit(f"the page of {name} is not shown")

    def won(self, ui=None, pack="first_steps"):
        """The page's count of levels won ("1 / 12 WON")."""
        return self.text(f"{self.page(pack)}/LevelsWon/LevelsWonText", ui)

    def locked(self, n, ui=None, pack="first_steps"):
        """A locked level shows its lock (it still answers a press, with a shake and a hint)."""
        return self.has(f"{self.level(n, pack)}/Level {n} lock", ui)

    def main_menu(self, seconds=30):
        return self.screen("main menu", seconds)

    def stops(self, expected):
        """The visits of the interstitial stop so far, from the game's log, once it says as
        many as expected."""
        return self.logged("InterstitialAdSceneController: done or error, go to main menu", expected)


def leave_level(g):
    """The exit button of a running level asks first; LEAVE leaves."""
    g.click("HudGroup/ExitButton")
    check_layout(g.shown("LeaveLevelQuestionConfirm"), only="LeaveLevelQuestionCanvas")
    g.shot("leave_question")
    g.click("LeaveLevelQuestionConfirm")


def quit_by_keys(g):
    """Esc on the bare main menu asks; Enter on QUIT quits."""
    g.key("Escape")
    check_layout(g.shown("QuitQuestionConfirm"), only="QuitQuestionCanvas")
    g.shot("quit_question")
    g.key("Return")
    code = g.proc.wait(timeout=WAIT_SECONDS)
    assert code == 0, f"the game exited with status {code}"


def prefs(data):
    with open(os.path.join(data, "prefs.json")) as f:
        return {k: v.get("i", v.get("f")) for k, v in json.load(f).items()}


def analytics(data):
    names = []
    path = os.path.join(data, "analytics.jsonl")
    if not os.path.exists(path):
        return names
    for line in open(path, encoding="utf-8"):
        if line.endswith("\n"):
            names.append(json.loads(line)["name"])
    return names


def slider_value(g, name, ui=None):
    """Where the knob stands along its track, 0 to 1, from the layout."""
    area = g.widget(f"{name}/{name} area", ui)["rect"]
    knob = g.widget(f"{name} knob", ui)["rect"]
    return (knob[0] + knob[2] / 2 - area[0]) / area[2]


def open_panel(g, button, box, only, shot):
    g.click(button)
    ui = g.shown(box)
    check_layout(ui, only=only)
    g.shot(shot)
    return ui


def watch_video_for_bonus(g, pack="first_steps"):
    """The page's video button, the test video watched to its end, the reward panel."""
    button = f"{g.page(pack)}/BonusCorner/VideoBonus/PlayVideoForBonusButton"
    g.shown(button, 20)
    g.click(button)
    g.shown("TestAdCloseButton")
    g.shot("video")
    # The video counts its own seconds down and says when it has run to its end.
    g.showing("TestAdCountdown", "reward earned")
    g.click("TestAdCloseButton")
    ui = g.shown("RewardBox")
    check_layout(ui, only="PanelsCanvas/RewardPanel")
    g.shot("reward_panel")
    return ui


def first_session(data):
    g = Game((1280, 720), data, "wide", ["--input", WIN_LEVEL_1])
    try:
        ui = g.main_menu()
        check_layout(ui)
        g.shot("main_menu")
        assert g.text(g.level(1) + "/Level 1 score", ui) == "---"
        assert g.widget(g.level(1), ui)["interactable"] and not g.locked(1, ui) and g.locked(2, ui)
        assert g.won(ui) == "0 / 12 WON", g.won(ui)
        assert g.text("DiamondTotalText", ui) == "0"
        # A press on a locked level starts nothing: the page says which level opens it.
        g.click(g.level(2))
        hint = g.page("first_steps") + "/LockedLevelHintText"
        ui = g.shown(hint)
        assert g.text(hint, ui) == "Win level 1 to open level 2", g.text(hint, ui)
        assert ui["screen"] == "main menu" and not g.has(g.page("first_steps") + "/LevelsWon", ui)
        g.shot("locked_level_pressed")
        ui = g.gone(hint)
        assert g.has(g.page("first_steps") + "/LevelsWon", ui)
        assert not g.has(g.page("first_steps") + "/PrevButton", ui), "the first page has no previous arrow"

        # Options: the volume slider at a quarter, kept by OK.
        ui = open_panel(g, "OptionsButton", "OptionsBox", "OptionsCanvas", "options")
        assert abs(slider_value(g, "VolumeSlider", ui) - 0.5) < 0.03, "the default volume is a half"
        area = g.widget("VolumeSlider/VolumeSlider area", ui)["rect"]
        g.click_at(area[0] + area[2] * 0.25, area[1] + area[3] / 2)
        g.wait("the volume at a quarter", lambda u: abs(slider_value(g, "VolumeSlider", u) - 0.25) < 0.03)
        g.click("OkButton")
        g.gone("OptionsBox")
        volume = prefs(data)["option_SfxVolume"]
        assert abs(volume - 0.25) < 0.03, f"the volume saved is {volume}"

        ui = open_panel(g, "AboutButton", "AboutBox", "PanelsCanvas/AboutPanel", "about")
        assert g.text("DiamondsWon", ui) == "0"
        assert g.text("DiamondsWonFlavorComment", ui).startswith("Not a single diamond"), ui
        g.click("AboutOkButton")
        g.gone("AboutBox")

        # The leaderboard: signing in, then the local leaderboard over the menu.
        g.click("LeaderboardButton")
        ui = g.shown("WaitForGpgBox")
        check_layout(ui, only="PanelsCanvas/WaitForGpgPanel")
        g.shot("signing_in")
        g.shown("LeaderboardCloseButton")
        g.shot("leaderboard")
        g.click("LeaderboardCloseButton")
        g.gone("LeaderboardCloseButton")

        # Level 1, won by its script; CONTINUE, the stop, the menu.
        g.click(g.level(1))
        g.screen("play")
        g.shown("ContinueButton")
        g.shot("level_won")
        g.click("ContinueButton")
        ui = g.main_menu()
        assert g.stops(1) == 1, "CONTINUE leads through the interstitial stop"
        hiscore = g.text(g.level(1) + "/Level 1 score", ui)
        assert re.fullmatch(r"[1-9][0-9]*", hiscore), f"level 1 shows {hiscore!r}, not its hiscore"
        assert not g.locked(2, ui), "level 2 is open"
        assert g.locked(3, ui), "level 3 is still locked"
        assert g.won(ui) == "1 / 12 WON", g.won(ui)
        assert g.text("DiamondTotalText", ui) == hiscore, "the menu shows the diamonds won"
        check_layout(ui)
        g.shot("level_1_won")

        # The page's video, the roulette, the reward; the bonus waits on the page.
        ui = watch_video_for_bonus(g)
        bonus_text = g.text("RewardBonusText", ui)
        assert re.fullmatch(r"\+ [0-9]+", bonus_text), bonus_text
        g.click("RewardOkButton")
        ui = g.gone("RewardBox")
        assert g.text(g.page("first_steps") + "/BonusCorner/PendingBonus/BonusText", ui) == bonus_text
        assert not g.has(g.page("first_steps") + "/BonusCorner/VideoBonus", ui), "no video while a bonus waits"
        g.shot("bonus_waiting")
        p = prefs(data)
        kind, amount = BONUS_TYPES[p["pack_first_steps__bonusType"]], p["pack_first_steps__bonusAmount"]
        assert bonus_text == f"+ {amount}", (bonus_text, amount)
        print("bonus won:", kind, amount)

        # Level 2's first try starts with it, and spends it.
        g.click(g.level(2))
        ui = g.screen("play")
        expect = {"TIMER": ("TimerText", str(120 + amount)), "LIFE": ("LivesText", str(5 + amount)),
                  "DIAMONDS": ("DiamondsCollectedText", f"{amount} / ")}
        if kind in expect:
            name, text = expect[kind]
            g.wait(f"{name} showing {text}", lambda u: g.text(name, u).startswith(text))
        else:
            g.wait("the carried item", lambda u: g.has("item button counter", u) and
                   g.text("item button counter", u) == str(amount))
        g.wait("the bonus reported", lambda u: "e_p_use_reward" in analytics(data))
        assert prefs(data)["pack_first_steps__bonusType"] == 0, "the bonus is spent"
        g.shot("level_2_with_bonus")

        # The play screen's options panel pauses the game, which stays paused after OK.
        ui = open_panel(g, "HudGroup/OptionsButton", "OptionsBox", "OptionsCanvas", "play_options")
        assert g.has("GamePausedDisplay", ui)
        g.click("OkButton")
        ui = g.gone("OptionsBox")
        assert g.has("GamePausedDisplay", ui), "the game stays paused"
        g.shot("play_still_paused")
        leave_level(g)
        ui = g.main_menu()
        assert g.stops(2) == 2, "the exit button leads through the interstitial stop"
        assert abs(g.widget(g.page("first_steps"), ui)["rect"][0] - g.widget("Canvas/PacksPanel", ui)["rect"][0]) <= 1

        # The adventure, still locked: the diamonds counted towards it.
        ui = g.turn_to("Adventure")
        counter = g.text("AdventureModeLockCounterText", ui)
        assert counter == f"{hiscore} / 100", counter
        check_layout(ui)
        g.shot("adventure_locked")

        g.click("Canvas/MenuButtons/ExitButton")
        code = g.proc.wait(timeout=WAIT_SECONDS)
        assert code == 0, f"the game exited with status {code}"
        names = analytics(data)
        # The launch's first reports, made while the service was being prepared, arrive too.
        for name in ("s_main_menu", "e_start_game", "Diamonds", "Packs_Unlocked", "e_show_options", "e_show_about", "e_show_leaderboard", "e_play_pack_fs_01",
                     "e_p_win_perfect", "e_play_pack_fs_02", "e_p_exit", "e_exit_game"):
            assert name in names, f"{name} is missing from {names}"
    finally:
        g.close()
    return hiscore


def restart_session(data, hiscore):
    g = Game((1280, 720), data, "restart")
    try:
        ui = g.main_menu()
        assert g.text(g.level(1) + "/Level 1 score", ui) == hiscore, "the hiscore is kept"
        assert not g.locked(2, ui) and g.locked(3, ui)
        ui = open_panel(g, "OptionsButton", "OptionsBox", "OptionsCanvas", "options_after_restart")
        assert abs(slider_value(g, "VolumeSlider", ui) - 0.25) < 0.03, "the volume is kept"
        g.key("Escape")  # closes the panel
        ui = g.gone("OptionsBox")
        assert ui["screen"] == "main menu"
        quit_by_keys(g)
    finally:
        g.close()


def unlock_adventure(data):
    """As if the player had won 100 diamonds more in the packs."""
    path = os.path.join(data, "prefs.json")
    with open(path) as f:
        stored = json.load(f)
    stored["adv_Adventure__advUnlockCounter"] = {"i": 100}
    with open(path, "w") as f:
        json.dump(stored, f)


def adventure_session(data):
    g = Game((1280, 720), data, "adventure")
    try:
        ui = g.main_menu()
        # A drag of the strip to the left by less than half a page, held before the release,
        # settles back on its page.
        strip = g.widget("Canvas/PacksPanel", ui)["rect"]
        y = strip[1] + strip[3] - 40
        g.drag([(strip[0] + strip[2] - 60, y), (strip[0] + strip[2] - 260, y), (strip[0] + strip[2] - 460, y)])
        ui = g.wait("the strip to settle", lambda u: g.current_page(u) is not None)
        assert g.current_page(ui) == "first_steps", f"a short drag settles back, not on {g.current_page(ui)}"
        g.shot("strip_dragged")
        g.click(g.page("first_steps") + "/NextButton")
        ui = g.turn_to("Adventure")
        assert g.text("AdventureGamesPlayedCounterText", ui) == "0"
        assert g.text("AdventureGamesWonCounterText", ui) == "---%"
        assert g.text("AdventureTinyButton text", ui) == "TINY"
        assert g.text("AdventureSmallButton text", ui) == "0 / 10"
        assert g.widget("AdventureTinyButton", ui)["interactable"]
        assert not g.widget("AdventureSmallButton", ui)["interactable"]
        check_layout(ui)
        g.shot("adventure")
        g.click("AdventureTinyButton")
        ui = g.screen("play")
        assert g.text("LevelTitleText", ui).startswith("Adventure\nT#"), g.text("LevelTitleText", ui)
        g.hero_playing()
        g.shot("adventure_play")
        leave_level(g)
        ui = g.main_menu()
        assert g.text("AdventureGamesPlayedCounterText", ui) == "1", "the menu came back to the adventure's page"
        g.shot("adventure_after")
        quit_by_keys(g)
    finally:
        g.close()


def shapes_session(size, tag, source_data):
    """Every page and panel at another window shape, on a display of its own."""
    data = os.path.join(OUT, f"data-{tag}")
    shutil.rmtree(data, ignore_errors=True)
    shutil.copytree(source_data, data)
    os.remove(os.path.join(data, "analytics.jsonl"))
    display = Display(OUT, export=False)
    g = Game(size, data, tag, display=display)
    try:
        ui = g.main_menu()
        check_layout(ui)
        g.shot("main_menu")
        for name in PAGES[1:]:
            ui = g.turn_to(name)
            check_layout(ui)
            g.shot(f"page_{name}")
        g.turn_to("first_steps")
        open_panel(g, "OptionsButton", "OptionsBox", "OptionsCanvas", "options")
        g.click("OkButton")
        g.gone("OptionsBox")
        open_panel(g, "AboutButton", "AboutBox", "PanelsCanvas/AboutPanel", "about")
        g.click("AboutOkButton")
        g.gone("AboutBox")
        g.click("LeaderboardButton")
        ui = g.shown("WaitForGpgBox")
        check_layout(ui, only="PanelsCanvas/WaitForGpgPanel")
        g.shot("signing_in")
        ui = g.shown("LeaderboardCloseButton")
        check_layout(ui, only="Leaderboard")
        g.shot("leaderboard")
        g.click("LeaderboardCloseButton")
        g.gone("LeaderboardCloseButton")
        watch_video_for_bonus(g)
        g.click("RewardOkButton")
        ui = g.gone("RewardBox")
        check_layout(ui)
        g.shot("bonus_waiting")
        g.click(g.level(1))
        g.screen("play")
        g.hero_playing()
        open_panel(g, "HudGroup/OptionsButton", "OptionsBox", "OptionsCanvas", "play_options")
        g.click("OkButton")
        leave_level(g)
        g.main_menu()
        quit_by_keys(g)
    finally:
        g.close()
        display.close()


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in os.listdir(OUT):  # screenshots of an earlier run would mislead
        if name.endswith(".png"):
            os.remove(os.path.join(OUT, name))
    data = os.path.join(OUT, "data")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    display = Display(OUT)
    try:
        hiscore = first_session(data)
        restart_session(data, hiscore)
        unlock_adventure(data)
        adventure_session(data)
    finally:
        display.close()
    # The two shapes side by side, each on a display of its own.
    with ThreadPoolExecutor(max_workers=2) as pool:
        for done in [pool.submit(shapes_session, (2400, 1080), "wide2400", data),
                     pool.submit(shapes_session, (1080, 2400), "tall", data)]:
            done.result()
    print("screenshots in", OUT)


main()
