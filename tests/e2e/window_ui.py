"""What the Python window tests share: an Xvfb of their own on a display nobody else holds,
the game launched with --ui-out, its widgets read from that file, waits on what the window
shows (never on the clock), clicks and keys through xdotool, screenshots, and the layout
check (no two widgets overlap, none leaves the window). tests/e2e/README.md says how to use
it; run as a program it also serves the shell tests (see main at the end)."""
import fcntl
import json
import os
import select
import subprocess
import sys
import time

# The displays window tests may take, FIRST-LAST; a suite set to a range of its own never
# meets another one on the same machine.
DISPLAYS_VARIABLE = "TG_TEST_DISPLAYS"
DEFAULT_DISPLAYS = "400-999"
LOCK_DIR = "/tmp"

# How long a wait may take at most before the test fails: only a bound, never a pause. A
# sanitizer build on a machine busy with other work draws a frame in a good part of a second.
WAIT_SECONDS = 60


def run(*cmd, check=True, env=None):
    return subprocess.run(cmd, check=check, capture_output=True, text=True, env=env).stdout


def display_range():
    text = os.environ.get(DISPLAYS_VARIABLE) or DEFAULT_DISPLAYS
    try:
        first, last = (int(v) for v in text.split("-"))
    except ValueError:
        first = last = -1
    if not 1 <= first <= last:
        raise SystemExit(f"{DISPLAYS_VARIABLE}={text!r}: give the window tests' displays as FIRST-LAST, say 300-399")
    return first, last


def wait_until(what, test, seconds=WAIT_SECONDS, every=0.05, alive=None):
    """test() until it gives something true, which is returned. Fails after seconds, or at
    once when alive() says the program watched has ended."""
    deadline = time.monotonic() + seconds
    while True:
        got = test()
        if got:
            return got
        if alive is not None and not alive():
            raise SystemExit(f"the game ended while waiting for {what}")
        if time.monotonic() > deadline:
            raise SystemExit(f"waited {seconds} s for {what}")
        time.sleep(every)


class Display:
    """An Xvfb of our own, size[0] x size[1], on a display of TG_TEST_DISPLAYS that no other
    test holds: each display is taken under an exclusive lock held as long as this object
    lives, and a display some other program's server holds is passed over. With export, the
    process's DISPLAY names it (what Game below uses); env() gives it to a process of one's
    own."""

    def __init__(self, out, size=(2400, 2400), export=True):
        if not isinstance(size, tuple):
            raise TypeError("Display(out, size): the display range comes from TG_TEST_DISPLAYS now")
        first, last = display_range()
        self.proc = self.lock = None
        for n in range(first, last + 1):
            if self._take(n, out, size):
                break
        else:
            raise SystemExit(f"no free display from :{first} to :{last} ({DISPLAYS_VARIABLE})")
        if export:
            os.environ["DISPLAY"] = self.name

    def _take(self, n, out, size):
        lock = open(os.path.join(LOCK_DIR, f"tumblegrot-display-{n}.lock"), "w")
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except OSError:
            lock.close()
            return False  # another test of ours has it
        if os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
            lock.close()
            return False  # a server of someone else's
        self.name = f":{n}"
        log = open(os.path.join(out, f"xvfb-{n}.log"), "w")
        # The server itself says when it takes connections (-displayfd): an answer on the
        # display could come from another server that holds it. The pipe stays open while the
        # server lives (a server that cannot write to it stops), and it keeps its clients'
        # state between games (-noreset). The lock's descriptor stays out of the server, so
        # that it goes with this test.
        ready, told = os.pipe()
        proc = subprocess.Popen(["Xvfb", self.name, "-screen", "0", f"{size[0]}x{size[1]}x24", "-nolisten", "tcp",
                                 "-noreset", "-displayfd", str(told)], stdout=log, stderr=log, pass_fds=(told,))
        os.close(told)
        if not select.select([ready], [], [], WAIT_SECONDS)[0]:
            proc.kill()
            raise SystemExit(f"Xvfb {self.name} did not start in {WAIT_SECONDS} s; see xvfb-{n}.log")
        if os.read(ready, 64).strip() == str(n).encode():
            print(f"Xvfb {self.name} ({size[0]}x{size[1]})", file=sys.stderr)
            self.proc, self.lock, self.ready = proc, lock, ready
            return True
        os.close(ready)
        proc.wait()
        lock.close()
        return False  # it could not listen there: the display was taken meanwhile

    def env(self):
        return dict(os.environ, DISPLAY=self.name, SDL_AUDIODRIVER="dummy", SDL_RENDER_DRIVER="software")

    def close(self):
        self.proc.terminate()
        self.proc.wait()
        os.close(self.ready)
        self.lock.close()


def find_window(env, alive=None, seconds=WAIT_SECONDS, name="^Tumblegrot$"):
    """The id of the window of that name once it shows. A search that fails (a window of the
    program came or went while xdotool read them) is tried again."""
    def found():
        got = subprocess.run(["xdotool", "search", "--name", name], capture_output=True, text=True, env=env)
        return got.stdout.split()[0] if got.stdout.split() else None

    return wait_until(f"the window {name}", found, seconds, every=0.1, alive=alive)


def start_or_kill(proc, start):
    """start(); when it fails, the game it waited for goes too, so that no game is left
    running (and writing the files of the test's next run)."""
    try:
        return start()
    except BaseException:
        proc.kill()
        proc.wait()
        raise


def read_json(path):
    """The JSON the game keeps in path, or None while there is none (the game replaces it
    whole, so a read never sees half a file)."""
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def log_holds(path, text):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read().count(text)
    except OSError:
        return 0


def hero_is(state):
    """A test of a --state-out JSON: its hero is in that state ("PLAYING", "WON", ...)."""
    return lambda s: (s.get("hero") or {}).get("state") == state


def hero_still(steps):
    """A test of successive --state-out JSONs: true once the hero has stood on one cell for
    that many steps of the game (a move takes about 12), so whatever it was told is done."""
    seen = {}

    def test(s):
        hero = s.get("hero")
        if not hero:
            return False
        cell = tuple(hero["cell"])
        if seen.get("cell") != cell:
            seen.update(cell=cell, since=s["steps"])
        return s["steps"] - seen["since"] >= steps

    return test


class UiSource:
    """Where the test reads the widgets of the window from: the file --ui-out keeps."""

    def __init__(self, path):
        self.path = path

    def launch_args(self):
        return ["--ui-out", self.path]

    def read(self):
        return read_json(self.path)


def matches(widget, path):
    return widget["path"] == path or widget["path"].endswith("/" + path)


def find(ui, path):
    """The first widget whose path is path or ends with /path; None when none is shown."""
    for w in ui["widgets"]:
        if matches(w, path):
            return w
    return None


class Game:
    """One launch of the game in a window of the given size, on the given per-user folder, on
    the display given (a Display made without export, for several at once) or else the one
    the process's DISPLAY names (a Display made with export)."""

    def __init__(self, exe, out, size, data, tag, args=(), display=None):
        self.size, self.data, self.tag, self.out = size, data, tag, out
        self.ui = UiSource(os.path.join(out, f"ui-{tag}.json"))
        self.state_path = os.path.join(out, f"state-{tag}.json")
        for path in (self.ui.path, self.state_path):
            if os.path.exists(path):
                os.remove(path)
        self.log_path = os.path.join(out, f"game-{tag}.log")
        self.log = open(self.log_path, "w")
        self.env = display.env() if display else dict(os.environ, SDL_AUDIODRIVER="dummy",
                                                      SDL_RENDER_DRIVER="software")
        self.proc = subprocess.Popen([exe, "--window", f"{size[0]}x{size[1]}", "--data-dir", data] + list(args) +
                                     self.ui.launch_args() + ["--state-out", self.state_path],
                                     stdout=self.log, stderr=self.log, env=self.env)
        self.wid = start_or_kill(self.proc, lambda: find_window(self.env, self.alive))
        self.run("xdotool", "windowfocus", "--sync", self.wid, check=False)
        self.shots = 0

    def run(self, *cmd, check=True):
        return run(*cmd, check=check, env=self.env)

    def alive(self):
        return self.proc.poll() is None

    # --- looking ---
    def wait(self, what, test, seconds=WAIT_SECONDS):
        def holds():
            ui = self.ui.read()
            return ui if ui and test(ui) else None

        try:
            wait_until(what, holds, seconds, alive=self.alive)
        except SystemExit as e:
            raise SystemExit(f"{e}; last UI: {json.dumps(self.ui.read())[:3000]}") from None
        time.sleep(0.3)  # a few more frames, so the picture has settled too
        return self.ui.read()

    def wait_quick(self, what, test, seconds=WAIT_SECONDS):
        """As wait, without the frames left for the picture (for what is read, not shot)."""
        def holds():
            ui = self.ui.read()
            return ui if ui and test(ui) else None

        try:
            return wait_until(what, holds, seconds, alive=self.alive)
        except SystemExit as e:
            raise SystemExit(f"{e}; last UI: {json.dumps(self.ui.read())[:3000]}") from None

    def screen(self, name, seconds=WAIT_SECONDS):
        return self.wait(f'screen "{name}"', lambda ui: ui["screen"] == name, seconds)

    def shown(self, path, seconds=WAIT_SECONDS):
        return self.wait(f"{path} shown", lambda ui: find(ui, path) is not None, seconds)

    def gone(self, path, seconds=WAIT_SECONDS):
        return self.wait(f"{path} gone", lambda ui: find(ui, path) is None, seconds)

    def showing(self, path, text, seconds=WAIT_SECONDS):
        """Until the widget is shown with that text."""
        return self.wait(f"{path} showing {text!r}", lambda ui: (find(ui, path) or {}).get("text") == text, seconds)

    def state(self):
        """The level as --state-out keeps it (the sim JSON), or None before the first frame."""
        return read_json(self.state_path)

    def wait_state(self, what, test, seconds=WAIT_SECONDS):
        """Until test holds on the level's state; that state."""
        def holds():
            s = self.state()
            return s if s and test(s) else None

        try:
            return wait_until(what, holds, seconds, alive=self.alive)
        except SystemExit as e:
            raise SystemExit(f"{e}; last state: {json.dumps(self.state())[:2000]}") from None

    def hero_playing(self, seconds=WAIT_SECONDS):
        """Until the hero has appeared and takes orders."""
        return self.wait_state("the hero to play", hero_is("PLAYING"), seconds)

    def logged(self, text, times=1, seconds=WAIT_SECONDS):
        """Until the game's log holds text (times times); how many it holds."""
        wait_until(f"{text!r} logged {times} times", lambda: log_holds(self.log_path, text) >= times, seconds,
                   alive=self.alive)
        return log_holds(self.log_path, text)

    def widget(self, path, ui=None):
        ui = ui or self.ui.read()
        w = find(ui, path)
        if w is None:
            raise SystemExit(f"no widget {path} on {ui['screen']}: {[w['path'] for w in ui['widgets']]}")
        return w

    def has(self, path, ui=None):
        ui = ui or self.ui.read()
        return find(ui, path) is not None

    def text(self, path, ui=None):
        return self.widget(path, ui)["text"]

    def shot(self, name):
        self.shots += 1
        path = os.path.join(self.out, f"{self.tag}_{self.shots:02d}_{name}.png")
        self.run("import", "-window", self.wid, path)
        print("screenshot", path)

    # --- doing ---
    def click_at(self, x, y):
        self.run("xdotool", "mousemove", "--window", self.wid, str(int(x)), str(int(y)))
        time.sleep(0.15)
        self.run("xdotool", "click", "1")
        time.sleep(0.25)

    def click(self, path):
        w = self.widget(path)
        assert w["interactable"], f"{path} does not take clicks: {w}"
        x, y, width, height = w["rect"]
        self.click_at(x + width / 2, y + height / 2)

    def drag(self, points):
        self.run("xdotool", "mousemove", "--window", self.wid, str(int(points[0][0])), str(int(points[0][1])))
        time.sleep(0.15)
        self.run("xdotool", "mousedown", "1")
        time.sleep(0.15)
        for x, y in points[1:]:
            self.run("xdotool", "mousemove", "--window", self.wid, str(int(x)), str(int(y)))
            time.sleep(0.3)  # a frame sees each point, even on a slow (sanitizer) build
        self.run("xdotool", "mouseup", "1")
        time.sleep(0.25)

    def hold_until(self, name, what, test, seconds=WAIT_SECONDS):
        self.run("xdotool", "keydown", "--window", self.wid, name)
        try:
            return self.wait(what, test, seconds)
        finally:
            self.run("xdotool", "keyup", "--window", self.wid, name)

    def key(self, name, hold=0.0):
        """A key pressed, or held for hold seconds: pacing, under a second (to hold a key until
        the window shows something, hold_until)."""
        assert hold < 1, "a key held for a time is a wait on the clock: hold_until waits on the window"
        if hold:
            self.run("xdotool", "keydown", "--window", self.wid, name)
            time.sleep(hold)
            self.run("xdotool", "keyup", "--window", self.wid, name)
        else:
            self.run("xdotool", "key", "--window", self.wid, name)
        time.sleep(0.2)

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
        code = self.proc.wait(timeout=WAIT_SECONDS)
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


USAGE = """usage: window_ui.py COMMAND ...   (for the shell tests; each waits at most SECONDS)
  ui FILE SECONDS EXPR     until the --ui-out FILE makes EXPR true; EXPR sees ui (the file's
                           JSON), find(path) (a widget or None) and text(path) (its text or None)
  click FILE SECONDS PATH  prints the centre of the interactable widget PATH once it is shown
  state FILE SECONDS EXPR  until the --state-out FILE makes EXPR true; EXPR sees s (its JSON)
  still FILE SECONDS STEPS until the --state-out FILE's hero has stood on one cell for STEPS
                           steps of the game (about 12 a move)
  log FILE SECONDS TEXT    until FILE holds TEXT
  gone PID SECONDS         until process PID has ended
  window NAME SECONDS      prints the id of the window NAME (a regular expression) once shown
  displays                 prints the first and last display of TG_TEST_DISPLAYS
The game's process may be given as --pid PID before the command: a wait fails at once when it ends."""


def holds_safely(expr, scope):
    """EXPR on what the game wrote; a part not there yet (no hero before the level) is false."""
    try:
        return eval(expr, scope)
    except (KeyError, IndexError, TypeError):
        return False


def main(argv):
    if argv == ["displays"]:
        print(*display_range())
        return
    pid = None
    if len(argv) > 2 and argv[0] == "--pid":
        pid, argv = int(argv[1]), argv[2:]
    if len(argv) != 4 and not (len(argv) == 3 and argv[0] in ("gone", "window")):
        raise SystemExit(USAGE)
    command, target, seconds = argv[0], argv[1], float(argv[2])

    def alive(p=pid):
        try:
            os.kill(p, 0)
            return True
        except OSError:
            return False

    watched = alive if pid is not None else None
    if command == "gone":
        wait_until(f"process {target} to end", lambda: not alive(int(target)), seconds)
        return
    if command == "window":
        print(find_window(os.environ, watched, seconds, target))
        return
    arg = argv[3]
    if command == "ui" or command == "click":
        def holds():
            ui = read_json(target)
            if not ui:
                return None
            if command == "click":
                w = find(ui, arg)
                return w if w and w["interactable"] else None
            scope = {"ui": ui, "find": lambda p: find(ui, p), "text": lambda p: (find(ui, p) or {}).get("text")}
            return ui if holds_safely(arg, scope) else None

        try:
            got = wait_until(f"{arg} in {target}", holds, seconds, alive=watched)
        except SystemExit as e:
            raise SystemExit(f"{e}; last UI: {json.dumps(read_json(target))[:3000]}") from None
        if command == "click":
            x, y, w, h = got["rect"]
            print(x + w // 2, y + h // 2)
    elif command == "state" or command == "still":
        test = hero_still(int(arg)) if command == "still" else lambda s: holds_safely(arg, {"s": s})

        def holds():
            s = read_json(target)
            return s if s and test(s) else None

        try:
            wait_until(f"{arg} in {target}", holds, seconds, alive=watched)
        except SystemExit as e:
            raise SystemExit(f"{e}; last state: {json.dumps(read_json(target))[:3000]}") from None
    elif command == "log":
        wait_until(f"{arg!r} in {target}", lambda: log_holds(target, arg), seconds, alive=watched)
    else:
        raise SystemExit(USAGE)


if __name__ == "__main__":
    main(sys.argv[1:])
