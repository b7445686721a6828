#!/usr/bin/env python3
"""Records what a player hears, through SDL's disk audio driver, and measures it: the menus
(the theme, the options' two volume sliders, a level started and left again), levels played
by their winning scripts, and a monster level left idle. Each recording is kept as WAV and
measured by the sound tool (loudness, peak, silent 10 ms windows, the loss on a phone speaker).

usage: record_sound.py BUILD_DIR OUT_DIR     (needs Xvfb and xdotool)"""
import json
import os
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from window_ui import Display, UiSource, matches, run  # noqa: E402

RATE = 44100
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


class Recording:
    """One launch of the game whose sound goes to a file instead of a device."""

    def __init__(self, build, out, tag, args):
        self.out, self.tag = out, tag
        self.raw = os.path.join(out, f"{tag}.raw")
        self.ui = UiSource(os.path.join(out, f"ui-{tag}.json"))
        for p in (self.raw, self.ui.path):
            if os.path.exists(p):
                os.remove(p)
        env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=self.raw, SDL_RENDER_DRIVER="software")
        data = os.path.join(out, f"data-{tag}")
        os.makedirs(data, exist_ok=True)
        self.log = open(os.path.join(out, f"game-{tag}.log"), "w")
        self.proc = subprocess.Popen([os.path.join(build, "tumblegrot"), "--data-dir", data, "--ui-out", self.ui.path] +
                                     args, stdout=self.log, stderr=self.log, env=env)
        self.wid = run("timeout", "20", "xdotool", "search", "--sync", "--name", "^Tumblegrot$").split()[0]

    def wait(self, what, test, seconds=30):
        end = time.time() + seconds
        while time.time() < end:
            ui = self.ui.read()
            if ui and test(ui):
                return ui
            time.sleep(0.1)
        raise SystemExit(f"{self.tag}: timed out waiting for {what}")

    def widget(self, path):
        ui = self.wait(path, lambda u: any(matches(w, path) for w in u["widgets"]))
        return next(w for w in ui["widgets"] if matches(w, path))

    def centre(self, path):
        x, y, w, h = self.widget(path)["rect"]
        return x + w / 2, y + h / 2

    def click(self, path):
        x, y = self.centre(path)
        run("xdotool", "mousemove", "--window", self.wid, str(int(x)), str(int(y)))
        time.sleep(0.15)
        run("xdotool", "click", "1")
        time.sleep(0.3)

    def drag_slider(self, path, fractions):
        """Drags the slider's knob along its row to each fraction of its width in turn."""
        x, y, w, h = self.widget(path)["rect"]
        kx, ky = self.centre(path + " knob")
        run("xdotool", "mousemove", "--window", self.wid, str(int(kx)), str(int(ky)))
        run("xdotool", "mousedown", "1")
        for f in fractions:
            run("xdotool", "mousemove", "--window", self.wid, str(int(x + f * w)), str(int(ky)))
            time.sleep(0.25)
        run("xdotool", "mouseup", "1")
        time.sleep(0.3)

    def finish(self):
        self.proc.terminate()
        self.proc.wait(timeout=30)
        self.log.close()
        wav = os.path.join(self.out, f"{self.tag}.wav")
        # The disk driver writes the device's format: 32-bit float, two channels.
        # Kept as a float WAV, so quiet passages and exact silence measure as they were played.
        with open(self.raw, "rb") as f:
            data = f.read()
        data = data[:len(data) - len(data) % 8]
        fmt = struct.pack("<HHIIHH", 3, 2, RATE, RATE * 8, 8, 32)
        with open(wav, "wb") as f:
            f.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE")
            f.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt)
            f.write(b"data" + struct.pack("<I", len(data)) + data)
        os.remove(self.raw)
        return wav


def menus(build, out):
    r = Recording(build, out, "menus", [])
    r.wait("the main menu", lambda u: u["screen"] == "main menu")
    time.sleep(10)  # the theme
    r.click("OptionsButton")
    r.widget("OptionsBox")
    r.drag_slider("VolumeSlider", [0.4, 0.2, 0.6, 0.5])
    r.drag_slider("MusicVolumeSlider", [0.3, 0.1, 0.7, 0.5])
    r.click("OkButton")
    time.sleep(4)
    r.click("Pack first_steps/Levels/Level 1")  # the theme crossfades into the cave's music
    r.wait("the play screen", lambda u: u["screen"] == "play", 30)
    time.sleep(8)
    r.click("HudGroup/PauseButton")
    time.sleep(3)  # paused: the music holds still
    r.click("HudGroup/PauseButton")
    time.sleep(3)
    r.click("HudGroup/ExitButton")
    r.widget("LeaveLevelQuestionConfirm")
    r.click("LeaveLevelQuestionConfirm")  # through the stop between levels, back to the theme
    r.wait("the main menu again", lambda u: u["screen"] == "main menu", 40)
    time.sleep(6)
    return r.finish()


def level(build, out, pack, name, scripted=True, seconds=None):
    folder = os.path.join(ROOT, "assets", "LevelsPacks", pack)
    settings = json.load(open(os.path.join(folder, "pack.json")))
    args = ["--level", os.path.join(folder, name + ".txt"), "--seed", "1", "--timer", str(settings["TimerPerLevel"]),
            "--lives", str(settings["LivesPerLevel"])]
    if scripted:
        script = os.path.join(folder, name + ".win")
        args += ["--input", script]
        steps = sum(int(l.split()[0]) for l in open(script) if l.strip() and not l.startswith("#") and len(l.split()) >= 2)
        seconds = steps * 0.02 + 5  # the run, then the win jingle over the music
    r = Recording(build, out, name, args)
    r.wait("the play screen", lambda u: u["screen"] == "play")
    time.sleep(seconds)
    return r.finish()


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    build, out = (os.path.abspath(a) for a in sys.argv[1:])
    os.makedirs(out, exist_ok=True)
    display = Display(out, 241, 280)
    try:
        wavs = [menus(build, out),
                level(build, out, "monster_mayhem", "12_monster_mayhem"),
                level(build, out, "monster_mayhem", "07_bomb_squad"),
                level(build, out, "monster_mayhem", "01_ant_farm", scripted=False, seconds=15)]
    finally:
        display.close()
    print(run(os.path.join(build, "tools", "tg_sfxgen"), "--measure", *wavs), end="")


if __name__ == "__main__":
    main()
