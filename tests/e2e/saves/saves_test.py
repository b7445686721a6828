#!/usr/bin/env python3
"""Saves that fail in a real window, and saves made when the game is told to stop.

- A full disk: the data folder is a small tmpfs, filled up. A level painted on a new slot
  cannot be saved: the notice says the disk is full; the level is played, and on the way back
  the editor shows it painted, the slot menu shows the slot used; once there is room again the
  next save writes it to disk as painted.
- A read-only folder: the data folder is bind-mounted read-only under the running game. Saving
  the options fails: the notice says the folder is read-only; the about panel names the folder.
- The editor's level is saved when the window loses the focus, and on SIGHUP, SIGTERM and
  SIGINT, before the edit's own autosave is due; a game started with the hang-up ignored
  (nohup) plays on through one.

Waits are on the window's --ui-out and the game's log. Mounting needs root: without it the test
is skipped (exit status 77).

usage: saves_test.py TUMBLEGROT_EXE OUT_DIR
"""
import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from window_ui import WAIT_SECONDS, Display, Game, check_layout, wait_until  # noqa: E402

EXE, OUT = sys.argv[1], sys.argv[2]
PAINTED = ["####", "#-&#", "#-*#", "#@-#", "####"]  # the default level and a diamond
DISK_FULL = "Progress can't be saved: the disk is full"
READ_ONLY = "Progress can't be saved: the folder is read-only"


def mount(*args):
    return subprocess.run(["mount", *args], capture_output=True, text=True).returncode == 0


def umount(path):
    subprocess.run(["umount", path], capture_output=True)


def cell_at(window, cell, centre=(1, 1)):
    """A cell's centre on the screen: the editor opens on the hero's cell at zoom 1, the camera
    showing 8 * 1280 / 720 * 2 world units across."""
    w, h = window
    ppu = h / (2 * (8 * 2 * 1280 / 720 * h / w * 0.5))
    return (w / 2 + (cell[0] - centre[0]) * ppu, h / 2 - (cell[1] - centre[1]) * ppu)


def notice(text):
    return lambda ui: any(w["path"].endswith("SaveNoticeText") and w["text"] == text for w in ui["widgets"])


def counter(name, value):
    return lambda ui: any(w["path"].endswith(f"{name} text") and w["text"] == value for w in ui["widgets"])


def read_level(data, slot=0):
    with open(os.path.join(data, f"user_level_{slot}.txt")) as f:
        return f.read().splitlines()


def read_level_if_there(data, slot=0):
    try:
        return read_level(data, slot)
    except FileNotFoundError:
        return None


def log_has(g, text):
    g.log.flush()
    with open(g.log_path) as f:
        return text in f.read()


def wait_log(g, text, seconds=WAIT_SECONDS):
    end = time.time() + seconds
    while time.time() < end:
        if log_has(g, text):
            return
        if g.proc.poll() is not None and not log_has(g, text):
            raise SystemExit(f"the game ended before logging {text!r}")
        time.sleep(0.1)
    raise SystemExit(f"timed out waiting for the log line {text!r}")


def paint_a_diamond(g):
    """On the editor of slot 0, new: a diamond next to the hero, which makes the level playable."""
    g.click("slot_0")
    ui = g.screen("editor - edit")
    g.click("EntitiesPanel1/Diamond")
    g.click_at(*cell_at(ui["window"], (2, 2)))
    return g.wait("the diamond counted", counter("DiamondsCounter", "1"))


def full_disk_session():
    data = os.path.join(OUT, "data-full")
    os.makedirs(data, exist_ok=True)
    if not mount("-t", "tmpfs", "-o", "size=256k", "tmpfs", data):
        return False
    try:
        filler = os.path.join(data, "filler")
        fd = os.open(filler, os.O_WRONLY | os.O_CREAT)  # every block taken; new (empty) files still fit
        try:
            while os.write(fd, b"\0" * 4096) > 0:
                pass
        except OSError:
            pass
        finally:
            os.close(fd)
        g = Game(EXE, OUT, (1280, 720), data, "full", ["--scene", "editor - menu", "--ads", "off"])
        try:
            g.screen("editor - menu")
            paint_a_diamond(g)
            # The edit's autosave fails: the player is told, once.
            ui = g.wait("the disk-full notice", notice(DISK_FULL))
            g.shot("notice_disk_full")

            g.click("PlayButton")
            g.screen("play")
            g.shot("play")
            g.click("HudGroup/ExitButton")
            g.shown("LeaveLevelQuestionConfirm")  # the run would be lost: asked first
            g.click("LeaveLevelQuestionConfirm")
            ui = g.screen("editor - edit")
            ui = g.wait("the level back, painted", counter("DiamondsCounter", "1"))
            assert not g.has("PlayProblem", ui), "the level came back playable, as it was painted"
            g.shot("back_painted")

            g.click("ExitButton")
            ui = g.screen("editor - menu")
            assert g.text("slot_0 text", ui) == "1", "the slot whose save failed stays used"
            assert not os.path.exists(os.path.join(data, "user_level_0.txt"))
            g.shot("slot_used")

            os.remove(filler)  # room again: the next save writes the level
            g.click("slot_0")
            g.screen("editor - edit")
            g.wait("the kept level opened", counter("DiamondsCounter", "1"))
            g.click("ExitButton")
            g.screen("editor - menu")
            assert read_level(data) == PAINTED, read_level(data)
            print("saved once the disk had room:", read_level(data))
            lines = open(g.log_path).read().count("told the player: " + DISK_FULL)
            assert lines == 1, f"the notice was shown {lines} times"
        finally:
            g.close()
    finally:
        umount(data)
    return True


def read_only_session():
    data = os.path.join(OUT, "data-ro")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    if not mount("--bind", data, data):
        return False
    try:
        # No analytics: its file, held open for writing, would keep the folder from turning read-only.
        g = Game(EXE, OUT, (1280, 720), data, "readonly", ["--ads", "off", "--analytics", "off"])
        try:
            g.screen("main menu")
            assert mount("-o", "remount,bind,ro", data), "cannot make the folder read-only"
            g.click("OptionsButton")
            g.shown("OptionsBox")
            g.click("OkButton")  # saves the options
            ui = g.wait("the read-only notice", notice(READ_ONLY))
            g.shot("notice_read_only")
            check_layout(ui, only="SaveNotice")

            g.click("AboutButton")
            ui = g.shown("AboutBox")
            assert g.text("AboutDataFolder", ui) == "data folder: " + data, g.text("AboutDataFolder", ui)
            check_layout(ui, only="PanelsCanvas/AboutPanel")
            g.shot("about")
        finally:
            g.close()
    finally:
        umount(data)
    return True


def stop_sessions():
    def focus_away(g):
        other = subprocess.Popen(["xmessage", "-name", "elsewhere", "another window"])
        try:
            wid = subprocess.run(["timeout", "20", "xdotool", "search", "--sync", "--classname", "elsewhere"],
                                 capture_output=True, text=True).stdout.split()[0]
            subprocess.run(["xdotool", "windowfocus", "--sync", wid], capture_output=True)
            wait_log(g, "the editor window lost the focus, saving")
        finally:
            other.terminate()
            other.wait()

    def signalled(sig, line):
        def send(g):
            g.proc.send_signal(sig)
            code = g.proc.wait(timeout=30)
            assert code == 0, f"the game ended with status {code} on {sig.name}"
            if line:
                assert log_has(g, line), f"no {line!r} on {sig.name}"
            assert log_has(g, "user exits/pause from editor screen, force save")
        return send

    cases = [("focus", focus_away), ("sighup", signalled(signal.SIGHUP, "the terminal hung up: quitting")),
             ("sigterm", signalled(signal.SIGTERM, None)), ("sigint", signalled(signal.SIGINT, None))]
    for tag, stop in cases:
        data = os.path.join(OUT, f"data-{tag}")
        shutil.rmtree(data, ignore_errors=True)
        os.makedirs(data)
        g = Game(EXE, OUT, (1280, 720), data, tag, ["--scene", "editor - menu", "--ads", "off"])
        try:
            g.screen("editor - menu")
            paint_a_diamond(g)
            stop(g)
            # The focus case logs before it writes: wait for the file, not the line.
            try:
                wait_until(f"{tag}: the painted level on disk", lambda: read_level_if_there(data) == PAINTED)
            except SystemExit:
                raise SystemExit(f"{tag}: the level on disk is {read_level_if_there(data)}")
            print(f"{tag}: the level was saved")
        finally:
            g.close()


def nohup_session():
    data = os.path.join(OUT, "data-nohup")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    before = signal.signal(signal.SIGHUP, signal.SIG_IGN)  # the game inherits it, as under nohup
    try:
        g = Game(EXE, OUT, (1280, 720), data, "nohup", ["--scene", "editor - menu", "--ads", "off"])
    finally:
        signal.signal(signal.SIGHUP, before)
    try:
        g.screen("editor - menu")
        g.proc.send_signal(signal.SIGHUP)
        g.click("slot_0")  # answered: the game is still there
        g.screen("editor - edit")
        assert not log_has(g, "the terminal hung up"), "an ignored hang-up quit the game"
        print("nohup: the game played on")
    finally:
        g.close()


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in os.listdir(OUT):
        if name.endswith(".png"):
            os.remove(os.path.join(OUT, name))
    display = Display(OUT)
    try:
        stop_sessions()
        nohup_session()
        if not full_disk_session() or not read_only_session():
            print("SKIPPED the full and read-only folders: mounting needs root")
            sys.exit(77)
    finally:
        display.close()
    print("screenshots in", OUT)


main()
