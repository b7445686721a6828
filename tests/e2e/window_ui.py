"""What the Python window tests share: an Xvfb of their own (large enough for a phone held
upright), the game launched with --ui-out, its widgets read from that file, clicks and keys
through xdotool, screenshots, and the layout check (no two widgets overlap, none leaves the
window)."""
import json
import os
import subprocess
import time


def run(*cmd, check=True):
    return subprocess.run(cmd, check=check, capture_output=True, text=True).stdout


class Display:
    """An Xvfb of our own on the first free display of the range, 2400 x 2400."""

    def __init__(self, out, first=201, last=240):
        for n in range(first, last):
            if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
                break
        self.name = f":{n}"
        log = open(os.path.join(out, "xvfb.log"), "w")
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

    def read(self):
        try:
            with open(self.path) as f:
                return json.load(f)
        except (OSError, ValueError):
            return None


def matches(widget, path):
    return widget["path"] == path or widget["path"].endswith("/" + path)


class Game:
    """One launch of the game in a window of the given size, on the given per-user folder."""

    def __init__(self, exe, out, size, data, tag, args=()):
        self.size, self.data, self.tag, self.out = size, data, tag, out
        self.ui = UiSource(os.path.join(out, f"ui-{tag}.json"))
        if os.path.exists(self.ui.path):
            os.remove(self.ui.path)
        self.log_path = os.path.join(out, f"game-{tag}.log")
        self.log = open(self.log_path, "w")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_RENDER_DRIVER="software")
        self.proc = subprocess.Popen([exe, "--window", f"{size[0]}x{size[1]}", "--data-dir", data] + list(args) +
                                     self.ui.launch_args(), stdout=self.log, stderr=self.log, env=env)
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
        raise SystemExit(f"timed out waiting for {what}; last UI: {json.dumps(self.ui.read())[:3000]}")

    def screen(self, name, seconds=20):
        return self.wait(f'screen "{name}"', lambda ui: ui["screen"] == name, seconds)

    def shown(self, path, seconds=20):
        return self.wait(f"{path} shown", lambda ui: any(matches(w, path) for w in ui["widgets"]), seconds)

    def gone(self, path, seconds=20):
        return self.wait(f"{path} gone", lambda ui: not any(matches(w, path) for w in ui["widgets"]), seconds)

    def widget(self, path, ui=None):
        ui = ui or self.ui.read()
        for w in ui["widgets"]:
            if matches(w, path):
                return w
        raise SystemExit(f"no widget {path} on {ui['screen']}: {[w['path'] for w in ui['widgets']]}")

    def has(self, path, ui=None):
        ui = ui or self.ui.read()
        return any(matches(w, path) for w in ui["widgets"])

    def text(self, path, ui=None):
        return self.widget(path, ui)["text"]

    def shot(self, name):
        self.shots += 1
        path = os.path.join(self.out, f"{self.tag}_{self.shots:02d}_{name}.png")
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


def check_layout(ui, only=None, behind=()):
    """No two widgets a player reads or clicks overlap, and none leaves the window. A button's
    own label and icon belong to it, and an object's own children lie on it; a modal panel is
    checked on its own (only = its path); behind names touch areas that lie behind the whole
    screen by design and are left out."""
    w, h = ui["window"]
    widgets = [x for x in ui["widgets"] if only is None or x["path"].startswith(only)]

    def is_behind(x):
        return any(x["path"].endswith(b) for b in behind)

    # A touch area behind the screen owns nothing: what lies on it is checked like the rest.
    buttons = [x["path"] for x in widgets if x["interactable"] and not is_behind(x)]

    def owner(path):
        best = None
        for b in buttons:
            if path == b or path.startswith(b + "/"):
                if best is None or len(b) > len(best):
                    best = b
        return best or path

    seen = [x for x in widgets if (x["interactable"] or x["text"].strip()) and not is_behind(x)]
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
                continue  # a widget and what lies on it
            ax, ay, aw, ah = a["rect"]
            bx, by, bw, bh = b["rect"]
            ow = min(ax + aw, bx + bw) - max(ax, bx)
            oh = min(ay + ah, by + bh) - max(ay, by)
            if ow > 1 and oh > 1:
                problems.append(f"{a['path']} {a['rect']} overlaps {b['path']} {b['rect']}")
    if problems:
        raise SystemExit(f"layout of {ui['screen']} ({only or 'all'}) at {w}x{h}:\n  " + "\n  ".join(problems))
    print(f"layout of {ui['screen']} ({only or 'all'}) at {w}x{h}: {len(seen)} widgets, no overlap")


# Touch areas that lie under other widgets by design: the pack strip takes the drags between
# its pages' buttons, the editor's map the strokes between its palette's.
SURFACES = ("Canvas/PacksPanel", "Canvas/MapTouchZone")


def check_fingertips(ui, what, only=None, surfaces=SURFACES):
    """Every widget a player presses takes the pointer over at least 48 x 48 dp of the window
    (its "hit" rectangle, at the window's "dpi"), no two of those overlap, and no text is drawn
    under 12 dp. A modal panel is checked on its own (only = its path)."""
    w, h = ui["window"]
    px = ui["dpi"] / 160  # window pixels to a dp
    widgets = [x for x in ui["widgets"] if only is None or x["path"] == only or x["path"].startswith(only + "/")]
    problems = []
    targets = []
    for x in widgets:
        if x.get("textSize") and x["text"].strip() and x["textSize"] < 12 * px - 0.15:
            problems.append(f"{x['path']} {x['text']!r} is drawn at {x['textSize'] / px:.1f} dp")
        if not x["interactable"] or any(x["path"].endswith(s) for s in surfaces):
            continue
        hx, hy, hw, hh = x["hit"]
        vw = min(hx + hw, w) - max(hx, 0)
        vh = min(hy + hh, h) - max(hy, 0)
        if vw < 48 * px - 1 or vh < 48 * px - 1:
            problems.append(f"{x['path']} takes {vw / px:.0f} x {vh / px:.0f} dp")
        targets.append(x)
    for i, a in enumerate(targets):
        for b in targets[i + 1:]:
            if a["path"].startswith(b["path"] + "/") or b["path"].startswith(a["path"] + "/"):
                continue
            ax, ay, aw, ah = a["hit"]
            bx, by, bw, bh = b["hit"]
            if min(ax + aw, bx + bw) - max(ax, bx) > 1 and min(ay + ah, by + bh) - max(ay, by) > 1:
                problems.append(f"{a['path']} and {b['path']} overlap")
    if problems:
        raise SystemExit(f"{what} at {w}x{h}, {ui['dpi']} dpi:\n  " + "\n  ".join(problems))
    print(f"{what} at {w}x{h}, {ui['dpi']} dpi: {len(targets)} targets of 48 dp or more, none overlapping")
