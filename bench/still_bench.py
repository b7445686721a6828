#!/usr/bin/env python3
"""What still and moving screens cost, against a blank SDL2 window, in one run under an Xvfb of
its own (1280 x 720, software renderer).

usage: still_bench.py --game BUILD/tumblegrot --blank BUILD/bench/bench_blank_window
                      [--walk BUILD/bench/bench_walk_frames] [--source SOURCE_DIR]
                      [--seconds 10] [--runs 3]

Figures, each the median of --runs runs with the lowest and highest beside it:
- frame CPU of the main menu, every frame drawn whole (two runs of --frames N, so start-up is
  left out), and of the blank window drawn 60 times a second;
- CPU per --seconds of the main menu left alone, of a level waiting for its first order and
  of that level paused (the music at its default volume), and of the first two with the music
  off, against the blank window's; the main menu's peak memory;
- the first dig's sound: from the key to the mixer's buffer holding the dig's first sample
  (SDL's disk audio driver, whose buffers are written as they are mixed), plus its place in
  that buffer;
- frame CPU on a 1000 x 1000 cave of the typical mix while it runs, and the share of the
  window's CPU spent by the audio thread there (the disk driver writing to /dev/null);
- with --walk, a walking hero's movement from frame to frame (bench_walk_frames).
Prints markdown tables.
"""
import argparse
import ctypes
import json
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from window_bench import big_cave, game_window, run_for_cpu, start_xvfb, stop, tree, watch  # noqa: E402

RATE = 44100
FRAME_BYTES = 8  # two channels of 32-bit float


def spread(values, digits=2, unit=""):
    v = sorted(values)
    return f"{statistics.median(v):.{digits}f}{unit} ({v[0]:.{digits}f}-{v[-1]:.{digits}f})"


def thread_cpu(pids):
    """CPU seconds by thread name, summed over the processes."""
    out = {}
    for p in pids:
        try:
            tasks = os.listdir(f"/proc/{p}/task")
        except OSError:
            continue
        for t in tasks:
            try:
                with open(f"/proc/{p}/task/{t}/comm") as f:
                    name = f.read().strip()
                with open(f"/proc/{p}/task/{t}/schedstat") as f:
                    ns = int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                continue
            out[(p, t, name)] = ns / 1e9
    return out


def audio_share(args, env, seconds, warm):
    """Share of the program's CPU over seconds that its audio threads spent, and the total."""
    proc = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    time.sleep(warm)
    a = thread_cpu(tree(proc.pid))
    time.sleep(seconds)
    b = thread_cpu(tree(proc.pid))
    stop(proc)
    total = sum(v - a.get(k, 0) for k, v in b.items())
    audio = sum(v - a.get(k, 0) for k, v in b.items() if k[2].lower().startswith("sdlaudio"))
    return (audio / total if total > 0 else 0), total


class Keyboard:
    """Keys sent through the XTEST extension from this process, so the time a key leaves is
    known to the microsecond (xdotool's start-up takes milliseconds)."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise SystemExit(f"cannot open the display {display}")

    def key(self, name, down):
        """Sends it; the time it was handed to the X server."""
        code = self.x11.XKeysymToKeycode(self.dpy, self.x11.XStringToKeysym(name.encode()))
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1 if down else 0, 0)
        self.x11.XSync(self.dpy, 0)
        return time.monotonic()

    def close(self):
        self.x11.XCloseDisplay(self.dpy)


def first_dig(game, level, data, raw, display, base_env):
    """Milliseconds from the key to the dig's first sample leaving the mixer."""
    if os.path.exists(raw):
        os.remove(raw)
    env = {**base_env, "SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": raw}
    proc = subprocess.Popen([game, "--level", level, "--data-dir", data], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        wid = game_window(proc.pid, display)
        xenv = {**os.environ, "DISPLAY": display}
        subprocess.run(["xdotool", "windowfocus", "--sync", wid], env=xenv, capture_output=True)
        time.sleep(5)  # the hero has come in and stands still
        sizes, done = [], threading.Event()

        def poll():
            while not done.is_set():
                try:
                    sizes.append((time.monotonic(), os.path.getsize(raw)))
                except OSError:
                    pass
                time.sleep(0.0005)

        watcher = threading.Thread(target=poll)
        watcher.start()
        time.sleep(0.2)
        keyboard = Keyboard(display)
        key = keyboard.key("Right", True)
        time.sleep(0.6)
        keyboard.key("Right", False)
        keyboard.close()
        done.set()
        watcher.join()
    finally:
        stop(proc)
    at_key = max(s for t, s in sizes if t <= key)
    quiet = min(at_key, RATE // 5 * FRAME_BYTES)  # the fifth of a second before the key
    with open(raw, "rb") as f:
        f.seek(at_key - quiet)
        data = f.read()
    samples = struct.unpack(f"<{len(data) // 4}f", data[:len(data) // 4 * 4])
    if any(abs(x) > 1e-4 for x in samples[:quiet // 4]):
        loud = next(i for i, x in enumerate(samples) if abs(x) > 1e-4)
        raise SystemExit(f"first dig: sound before the key (music or another sound on): key at"
                         f" {at_key / FRAME_BYTES / RATE:.3f} s of sound, a sound at"
                         f" {(at_key - quiet + loud * 4) / FRAME_BYTES / RATE:.3f} s")
    samples = samples[quiet // 4:]
    onset = next((i for i, x in enumerate(samples) if abs(x) > 1e-4), None)
    if onset is None:
        raise SystemExit("first dig: no sound after the key")
    onset_byte = at_key + onset // 2 * FRAME_BYTES
    # The buffer that holds it: written when the file first grew past it.
    written, start = next(((t, prev) for (t, s), (_, prev) in zip(sizes[1:], sizes) if s > onset_byte), (None, None))
    if written is None:
        raise SystemExit("first dig: its buffer was never written")
    return (written - key + (onset_byte - start) / (RATE * FRAME_BYTES)) * 1e3


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--blank", required=True)
    ap.add_argument("--walk")
    ap.add_argument("--source", default=os.path.dirname(HERE))
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--runs", type=int, default=3)
    a = ap.parse_args()

    xvfb, display = start_xvfb()
    work = tempfile.mkdtemp(prefix="tg_still_bench_")
    env = {**os.environ, "DISPLAY": display, "SDL_AUDIODRIVER": "dummy", "SDL_RENDER_DRIVER": "software"}
    try:
        small = os.path.join(a.source, "assets/LevelsPacks/first_steps/01_first_steps.txt")
        dig = os.path.join(work, "dig.txt")
        with open(dig, "w") as f:
            f.write("########\n#@....&#\n########\n")
        huge = os.path.join(work, "cave_1000.txt")
        big_cave(huge, 1000)
        order = os.path.join(work, "order.in")
        with open(order, "w") as f:
            f.write("170 -\n1 L\n100000 -\n")
        count = [0]

        def data_dir(prefs=None):
            count[0] += 1
            d = os.path.join(work, f"data_{count[0]}")
            os.makedirs(d)
            with open(os.path.join(d, "prefs.json"), "w") as f:
                json.dump(prefs or {}, f)
            return d

        n1, n2 = 300, 900
        fig = {k: [] for k in ("menu_frame", "blank_frame", "menu_idle", "menu_peak", "blank_idle", "waiting",
                               "paused", "dig", "menu_quiet", "waiting_quiet", "huge_frame", "huge_audio")}
        for _ in range(a.runs):
            args = [a.game, "--data-dir", data_dir()]
            c1, _ = run_for_cpu(args + ["--frames", str(n1)], env)
            c2, _ = run_for_cpu(args + ["--frames", str(n2)], env)
            fig["menu_frame"].append((c2 - c1) / (n2 - n1) * 1e3)
            c1, _ = run_for_cpu([a.blank, "--frames", str(n1)], env)
            c2, _ = run_for_cpu([a.blank, "--frames", str(n2)], env)
            fig["blank_frame"].append((c2 - c1) / (n2 - n1) * 1e3)
            cpu, mib = watch([a.game, "--data-dir", data_dir()], env, display, a.seconds, 6)
            fig["menu_idle"].append(cpu)
            fig["menu_peak"].append(mib)
            cpu, _ = watch([a.blank], env, display, a.seconds, 2)
            fig["blank_idle"].append(cpu)
            cpu, _ = watch([a.game, "--level", small, "--data-dir", data_dir()], env, display, a.seconds, 6)
            fig["waiting"].append(cpu)
            cpu, _ = watch([a.game, "--level", small, "--data-dir", data_dir()], env, display, a.seconds, 6,
                           press="p")
            fig["paused"].append(cpu)
            quiet = {"option_MusicVolume": {"f": 0}}
            cpu, _ = watch([a.game, "--data-dir", data_dir(quiet)], env, display, a.seconds, 6)
            fig["menu_quiet"].append(cpu)
            cpu, _ = watch([a.game, "--level", small, "--data-dir", data_dir(quiet)], env, display, a.seconds, 6)
            fig["waiting_quiet"].append(cpu)
            ms = first_dig(a.game, dig, data_dir({"option_MusicVolume": {"f": 0}}),
                                 os.path.join(work, "dig.raw"), display, env)
            fig["dig"].append(ms)
            args = [a.game, "--level", huge, "--data-dir", data_dir(), "--input", order]
            c1, _ = run_for_cpu(args + ["--frames", str(n1)], env)
            c2, _ = run_for_cpu(args + ["--frames", str(n2)], env)
            fig["huge_frame"].append((c2 - c1) / (n2 - n1) * 1e3)
            share, _ = audio_share(args, {**env, "SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": "/dev/null"},
                                   a.seconds, 8)
            fig["huge_audio"].append(share * 100)

        med = statistics.median
        s = a.seconds
        blank_idle = med(fig["blank_idle"])
        print("\nmedian (lowest-highest) of", a.runs, "runs\n")
        print("| figure | game | blank window | game / blank |\n|---|---|---|---|")
        print(f"| main menu frame CPU, drawn whole (ms) | {spread(fig['menu_frame'])} | {spread(fig['blank_frame'])} |"
              f" {med(fig['menu_frame']) / med(fig['blank_frame']):.2f} |")
        for label, k in ((f"main menu left alone, CPU per {s:.0f} s", "menu_idle"),
                         (f"level waiting for its first order, CPU per {s:.0f} s", "waiting"),
                         (f"level paused, CPU per {s:.0f} s", "paused"),
                         (f"main menu left alone, music off, CPU per {s:.0f} s", "menu_quiet"),
                         (f"level waiting, music off, CPU per {s:.0f} s", "waiting_quiet")):
            print(f"| {label} | {spread(fig[k], 3)} | {spread(fig['blank_idle'], 3)} |"
                  f" {med(fig[k]) / blank_idle:.3f} ({min(fig[k]) / blank_idle:.3f}-{max(fig[k]) / blank_idle:.3f}) |")
        print(f"| main menu peak memory (MiB) | {spread(fig['menu_peak'], 1)} | | |")
        print(f"| first dig: key to its first sample mixed (ms) | {spread(fig['dig'], 1)} | | |")
        print(f"| 1000 x 1000 cave running: frame CPU (ms) | {spread(fig['huge_frame'])} | | |")
        print(f"| 1000 x 1000 cave running: audio thread's share of the CPU (%) | {spread(fig['huge_audio'], 2)} |"
              " | |")
        if a.walk:
            print("\nwalking hero, movement from frame to frame\n")
            sys.stdout.flush()
            subprocess.run([a.walk, "--rates", "30,60,120,144", "--frames-per-rate", "720"], env=env,
                           stderr=subprocess.DEVNULL)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
