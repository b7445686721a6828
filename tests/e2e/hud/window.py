"""What the play screen's window tests share: an Xvfb of their own for each window shape
they try (window_ui.Display, made without export so that several live side by side in one
test), and a game window driven by xdotool and read through --ui-out."""
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from window_ui import (WAIT_SECONDS, Display, find, find_window, read_json, start_or_kill,  # noqa: E402,F401
                       wait_until)


class Game:
    """One launch of the game in a window of the given size on the display."""

    def __init__(self, exe, display, out, tag, size, args):
        self.display, self.out, self.tag, self.size = display, out, tag, size
        self.env = display.env()
        self.ui_path = os.path.join(out, f"ui-{tag}.json")
        if os.path.exists(self.ui_path):
            os.remove(self.ui_path)
        self.log = open(os.path.join(out, f"game-{tag}.log"), "w")
        self.proc = subprocess.Popen([exe, "--window", f"{size[0]}x{size[1]}", "--ui-out", self.ui_path] + args,
                                     stdout=self.log, stderr=self.log, env=self.env)
        self.wid = start_or_kill(self.proc, lambda: find_window(self.env, lambda: self.proc.poll() is None))
        self.x("xdotool", "windowfocus", "--sync", self.wid, check=False)

    def x(self, *cmd, check=True):
        return subprocess.run(cmd, check=check, capture_output=True, text=True, env=self.env).stdout

    # --- looking ---
    def ui(self):
        return read_json(self.ui_path)

    def wait(self, what, test, seconds=WAIT_SECONDS):
        def holds():
            ui = self.ui()
            return ui if ui and test(ui) else None

        try:
            return wait_until(f"{self.tag}: {what}", holds, seconds, alive=lambda: self.proc.poll() is None)
        except SystemExit as e:
            raise SystemExit(f"{e}; last UI: {json.dumps(self.ui())[:3000]}") from None

    def settled(self, what, test, seconds=WAIT_SECONDS):
        """Waits for test, then a few more frames so that the picture has settled too."""
        self.wait(what, test, seconds)
        time.sleep(0.4)
        return self.wait(what, test, seconds)

    @staticmethod
    def find(ui, name):
        return find(ui, name)

    def has(self, name):
        return lambda ui: self.find(ui, name) is not None

    def shot(self, name):
        path = os.path.join(self.out, f"{self.tag}_{name}.png")
        self.x("import", "-window", self.wid, path)
        return path

    # --- doing ---
    def click(self, name):
        w = self.find(self.ui(), name)
        assert w and w["interactable"], f"{self.tag}: {name} is not there to click: {w}"
        x, y, width, height = w["rect"]
        self.x("xdotool", "mousemove", "--window", self.wid, str(x + width // 2), str(y + height // 2))
        time.sleep(0.1)
        self.x("xdotool", "click", "1")

    def key(self, name):
        self.x("xdotool", "key", "--window", self.wid, name)

    def keydown(self, name):
        self.x("xdotool", "keydown", "--window", self.wid, name)

    def keyup(self, name):
        self.x("xdotool", "keyup", "--window", self.wid, name)

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
        code = self.proc.wait(timeout=WAIT_SECONDS)
        self.log.close()
        if code != 0:
            with open(os.path.join(self.out, f"game-{self.tag}.log")) as f:
                raise SystemExit(f"{self.tag}: the game exited with status {code}:\n{f.read()[-3000:]}")
