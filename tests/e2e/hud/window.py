"""What the play screen's window tests share: an Xvfb of their own, large enough for every
window shape they try, and a game window driven by xdotool and read through --ui-out."""
import json
import os
import subprocess
import time


def run(*cmd, check=True):
    return subprocess.run(cmd, check=check, capture_output=True, text=True).stdout


class Display:
    """An Xvfb of our own on the first free display from first to last."""

    def __init__(self, out, first, last, size=(3440, 2400)):
        for n in range(first, last):
            if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
                break
        else:
            raise SystemExit(f"no free display from :{first} to :{last - 1}")
        self.name = f":{n}"
        log = open(os.path.join(out, f"xvfb-{n}.log"), "w")
        self.proc = subprocess.Popen(["Xvfb", self.name, "-screen", "0", f"{size[0]}x{size[1]}x24", "-nolisten", "tcp"],
                                     stdout=log, stderr=log)
        for _ in range(100):
            if self.proc.poll() is not None:
                raise SystemExit(f"Xvfb {self.name} ended at once (taken meanwhile?); see xvfb-{n}.log")
            if subprocess.run(["xdpyinfo"], capture_output=True, env=self.env()).returncode == 0:
                return
            time.sleep(0.1)
        raise SystemExit("Xvfb did not start")

    def env(self):
        return dict(os.environ, DISPLAY=self.name, SDL_AUDIODRIVER="dummy", SDL_RENDER_DRIVER="software")

    def close(self):
        self.proc.terminate()
        self.proc.wait()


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
        self.wid = self.x("timeout", "20", "xdotool", "search", "--sync", "--name", "^Tumblegrot$").split()[0]
        self.x("xdotool", "windowfocus", "--sync", self.wid, check=False)

    def x(self, *cmd, check=True):
        return subprocess.run(cmd, check=check, capture_output=True, text=True, env=self.env).stdout

    # --- looking ---
    def ui(self):
        try:
            with open(self.ui_path) as f:
                return json.load(f)
        except (OSError, ValueError):
            return None

    def wait(self, what, test, seconds=30):
        end = time.time() + seconds
        while time.time() < end:
            ui = self.ui()
            if ui and test(ui):
                return ui
            if self.proc.poll() is not None:
                raise SystemExit(f"{self.tag}: the game ended while waiting for {what}")
            time.sleep(0.05)
        raise SystemExit(f"{self.tag}: timed out waiting for {what}; last UI: {json.dumps(self.ui())[:3000]}")

    def settled(self, what, test, seconds=30):
        """Waits for test, then a few more frames so that the picture has settled too."""
        self.wait(what, test, seconds)
        time.sleep(0.4)
        return self.wait(what, test, seconds)

    @staticmethod
    def find(ui, name):
        for w in ui["widgets"]:
            if w["path"] == name or w["path"].endswith("/" + name):
                return w
        return None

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
        code = self.proc.wait(timeout=30)
        self.log.close()
        if code != 0:
            with open(os.path.join(self.out, f"game-{self.tag}.log")) as f:
                raise SystemExit(f"{self.tag}: the game exited with status {code}:\n{f.read()[-3000:]}")
