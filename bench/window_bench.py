#!/usr/bin/env python3
"""What the game's window costs, old build and new in one run, under an Xvfb of its own.

usage: window_bench.py --old OLD/tumblegrot --new NEW/tumblegrot --blank BUILD/bench/bench_blank_window
                       [--source SOURCE_DIR] [--seconds 10] [--runs 3]

Figures, each the median of --runs runs, builds interleaved:
- frame CPU at 1280 x 720 while the cave runs (the first order given by an input script):
  a small level, an EXTRA_LARGE adventure level zoomed out, a 200 x 200 cave of the typical
  mix; from two runs of --frames N, so start-up is left out;
- the window on a 1000 x 1000 cave of the typical mix: time to its first frame shown (when
  --ui-out is first written) and peak memory by then;
- CPU per --seconds of the small level left alone (it stands still, waiting for the first
  order), and paused (P pressed), and its peak memory;
- CPU over the first --seconds from launch, start-up included, of the small level;
- the same for Debian's epiphany on its start screen (resized to 1280 x 720) and for a
  blank SDL2 window drawn 60 times a second (bench_blank_window): the figures the game is
  held against.
Software rendering, dummy audio, as the tests run. Prints markdown tables.
"""
import argparse
import json
import os
import shutil
import signal
import statistics
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def start_xvfb():
    for n in range(170, 200):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            proc = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(50):
                if subprocess.run(["xdpyinfo", "-display", f":{n}"], capture_output=True).returncode == 0:
                    return proc, f":{n}"
                time.sleep(0.1)
            proc.kill()
    raise SystemExit("no free display for Xvfb")


def tree(pid):
    """pid and every process below it."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                children.setdefault(int(fields[1]), []).append(int(entry))
            except OSError:
                pass
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        out.append(p)
        todo.extend(children.get(p, []))
    return out


def cpu_seconds(pids):
    """CPU time of every thread of the processes, from the scheduler's nanosecond counts (an idle
    browser spends less than one clock tick in ten seconds)."""
    total = 0
    for p in pids:
        try:
            tasks = os.listdir(f"/proc/{p}/task")
        except OSError:
            continue
        for t in tasks:
            try:
                with open(f"/proc/{p}/task/{t}/schedstat") as f:
                    total += int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                pass
    return total / 1e9


def peak_mib(pids):
    total = 0
    for p in pids:
        try:
            with open(f"/proc/{p}/status") as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total / 1024


def run_for_cpu(args, env):
    """Whole run; CPU seconds (user + system) and wall seconds."""
    start = time.monotonic()
    proc = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = status
    return usage.ru_utime + usage.ru_stime, time.monotonic() - start


def first_frame(args, env, ui_out):
    """Seconds from the start to the first frame shown (when --ui-out is first written), and the
    peak memory by then."""
    start = time.monotonic()
    proc = subprocess.Popen(args + ["--ui-out", ui_out], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    while not os.path.exists(ui_out) and proc.poll() is None and time.monotonic() - start < 120:
        time.sleep(0.002)
    elapsed = time.monotonic() - start
    mib = peak_mib([proc.pid])
    proc.terminate()
    proc.wait()
    return elapsed, mib


def big_cave(path, side):
    """A cave of the typical mix, as bench/CaveMix.h makes them (the hero walled in)."""
    import random
    rng = random.Random(side)
    mix = [("O", 1400), ("*", 800), (".", 800), ("#", 600), ("%", 200), ("a", 20), ("g", 20), ("m", 30),
           ("t", 30), ("-", 6100)]
    rows = [["#"] * side for _ in range(side)]
    for y in range(1, side - 1):
        rows[y][1:side - 1] = rng.choices([t for t, _ in mix], [w for _, w in mix], k=side - 2)
    for y in range(1, 4):
        for x in range(1, 4):
            rows[y][x] = "#"
    rows[2][2] = "@"
    rows[side - 2][side - 2] = "&"
    with open(path, "w") as f:
        f.write("\n".join("".join(r) for r in rows) + "\n")


def game_window(pid, display):
    out = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid)],
                         env={**os.environ, "DISPLAY": display}, capture_output=True, text=True, timeout=30)
    return out.stdout.split()[0] if out.stdout.split() else None


def watch(args, env, display, seconds, warm, press=None, cwd=None, resize=None):
    """Starts a program, lets it settle, optionally presses a key, then measures CPU over seconds."""
    proc = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=cwd,
                            start_new_session=True)
    time.sleep(warm)
    xenv = {**os.environ, "DISPLAY": display}
    if resize:
        subprocess.run(["xdotool", "search", "--onlyvisible", "--class", resize, "windowsize", "%@", "1280", "720"],
                       env=xenv, capture_output=True)
        time.sleep(2)
    if press:
        wid = game_window(proc.pid, display)
        if wid:
            subprocess.run(["xdotool", "windowfocus", "--sync", wid], env=xenv, capture_output=True)
            subprocess.run(["xdotool", "key", "--window", wid, press], env=xenv, capture_output=True)
        time.sleep(1.5)
    pids = tree(proc.pid)
    c0 = cpu_seconds(pids)
    time.sleep(seconds)
    pids = tree(proc.pid)
    c1 = cpu_seconds(pids)
    peak = peak_mib(pids)
    stop(proc)
    return c1 - c0, peak


def stop(proc):
    """Ends the program and everything it started, by force when it does not go."""
    os.killpg(proc.pid, signal.SIGTERM)
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()


def ratio(a, b, digits=1):
    return f"{a / b:.{digits}f}x" if b > 0 else "-"


def from_launch(args, env, seconds):
    """CPU of the program's processes over its first seconds, start-up included: what a player
    pays for opening it. Sampled as it goes, so processes that end early still count."""
    proc = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    end, seen = time.monotonic() + seconds, {}
    while time.monotonic() < end:
        for p in tree(proc.pid):
            seen[p] = max(seen.get(p, 0), cpu_seconds([p]))
        time.sleep(0.05)
    for p in tree(proc.pid):
        seen[p] = max(seen.get(p, 0), cpu_seconds([p]))
    stop(proc)
    return sum(seen.values())


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--old", required=True)
    ap.add_argument("--new", required=True)
    ap.add_argument("--blank", required=True)
    ap.add_argument("--source", default=os.path.dirname(HERE))
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--runs", type=int, default=3)
    a = ap.parse_args()

    xvfb, display = start_xvfb()
    work = tempfile.mkdtemp(prefix="tg_window_bench_")
    env = {**os.environ, "DISPLAY": display, "SDL_AUDIODRIVER": "dummy", "SDL_RENDER_DRIVER": "software"}
    try:
        small = os.path.join(a.source, "assets/LevelsPacks/first_steps/01_first_steps.txt")
        cave = os.path.join(a.source, "tests/golden/big/cave_200_1.txt")
        xl = os.path.join(work, "extra_large.txt")
        with open(xl, "w") as f:
            subprocess.run([a.new, "gen", "--size", "EXTRA_LARGE", "--seed", "11"], stdout=f, check=True)
        order = os.path.join(work, "order.in")
        with open(order, "w") as f:
            f.write("170 -\n1 L\n100000 -\n")

        def data_dir(name, zoom=None):
            d = os.path.join(work, name)
            os.makedirs(d, exist_ok=True)
            with open(os.path.join(d, "prefs.json"), "w") as f:
                json.dump({"option_Zoom": {"f": zoom}} if zoom else {}, f)
            return d

        huge = os.path.join(work, "cave_1000.txt")
        big_cave(huge, 1000)
        builds = {"old": a.old, "new": a.new}
        first = {b: [] for b in builds}
        cases = [("small level", small, None), ("EXTRA_LARGE level, zoom 0.25", xl, 0.25),
                 ("200 x 200 cave", cave, None)]
        n1, n2 = 300, 900
        frame = {(c[0], b): [] for c in cases for b in builds}
        idle = {b: [] for b in builds}
        paused = {b: [] for b in builds}
        peak = {b: [] for b in builds}
        launch = {b: [] for b in builds}
        blank_frame, blank_idle, blank_peak, epi_idle, epi_peak = [], [], [], [], []
        blank_launch, epi_launch = [], []
        for r in range(a.runs):
            for name, level, zoom in cases:
                for b, prog in builds.items():
                    d = data_dir(f"{b}_{r}_{zoom}", zoom)
                    args = [prog, "--level", level, "--data-dir", d, "--input", order, "--frames"]
                    c1, _ = run_for_cpu(args + [str(n1)], env)
                    c2, _ = run_for_cpu(args + [str(n2)], env)
                    frame[(name, b)].append((c2 - c1) / (n2 - n1) * 1e3)
            for b, prog in builds.items():
                cpu, mib = watch([prog, "--level", small, "--data-dir", data_dir(f"{b}_{r}_idle")], env, display,
                                 a.seconds, 6)
                idle[b].append(cpu)
                peak[b].append(mib)
                cpu, _ = watch([prog, "--level", small, "--data-dir", data_dir(f"{b}_{r}_pause")], env, display,
                               a.seconds, 6, press="p")
                paused[b].append(cpu)
                launch[b].append(from_launch([prog, "--level", small, "--data-dir", data_dir(f"{b}_{r}_launch")], env,
                                             a.seconds))
            for b, prog in builds.items():
                ui_out = os.path.join(work, f"ui_{b}_{r}.json")
                first[b].append(first_frame([prog, "--level", huge, "--data-dir", data_dir(f"{b}_{r}_huge")], env,
                                            ui_out))
            c1, _ = run_for_cpu([a.blank, "--frames", str(n1)], env)
            c2, _ = run_for_cpu([a.blank, "--frames", str(n2)], env)
            blank_frame.append((c2 - c1) / (n2 - n1) * 1e3)
            cpu, mib = watch([a.blank], env, display, a.seconds, 2)
            blank_idle.append(cpu)
            blank_peak.append(mib)
            blank_launch.append(from_launch([a.blank], env, a.seconds))
            home = os.path.join(work, f"epiphany_{r}")
            os.makedirs(home, exist_ok=True)
            epi_env = {**env, "HOME": home, "XDG_RUNTIME_DIR": home}
            epi_launch.append(from_launch(["dbus-run-session", "--", "epiphany", "--private-instance"], epi_env,
                                          a.seconds))
            cpu, mib = watch(["dbus-run-session", "--", "epiphany", "--private-instance"],
                             epi_env, display, a.seconds, 10, resize="epiphany")
            epi_idle.append(cpu)
            epi_peak.append(mib)

        med = statistics.median
        print(f"\nframe CPU at 1280 x 720 while the cave runs (ms; the blank SDL2 window: {med(blank_frame):.2f} ms)\n")
        print("| case | old | new | old / new | new / blank window |\n|---|---|---|---|---|")
        for name, _, _ in cases:
            o, n = med(frame[(name, "old")]), med(frame[(name, "new")])
            print(f"| {name} | {o:.2f} | {n:.2f} | {ratio(o, n)} | {ratio(n, med(blank_frame))} |")
        s = a.seconds
        print(f"\nCPU per {s:.0f} s of the small level, 1280 x 720 (s; epiphany's start screen: {med(epi_idle):.3f} s,"
              f" the blank window: {med(blank_idle):.3f} s)\n")
        print("| state | old | new | old / new | new / epiphany | new / blank window |\n|---|---|---|---|---|---|")
        for label, table in (("left alone (waiting for the first order)", idle), ("paused", paused)):
            o, n = med(table["old"]), med(table["new"])
            print(f"| {label} | {o:.3f} | {n:.3f} | {ratio(o, n)} | {ratio(n, med(epi_idle), 2)} |"
                  f" {ratio(n, med(blank_idle), 2)} |")
        o, n = med(launch["old"]), med(launch["new"])
        print(f"\nCPU over the first {s:.0f} s from launch, start-up included (s)\n")
        print("| old | new | old / new | epiphany | new / epiphany | blank window | new / blank window |")
        print("|---|---|---|---|---|---|---|")
        print(f"| {o:.3f} | {n:.3f} | {ratio(o, n)} | {med(epi_launch):.3f} | {ratio(n, med(epi_launch), 2)} |"
              f" {med(blank_launch):.3f} | {ratio(n, med(blank_launch), 2)} |")
        print(f"\npeak memory of the small level's window (MiB; epiphany, all its processes: {med(epi_peak):.0f},"
              f" the blank window: {med(blank_peak):.0f})\n")
        print("| old | new | old / new |\n|---|---|---|")
        o, n = med(peak["old"]), med(peak["new"])
        print(f"| {o:.0f} | {n:.0f} | {ratio(o, n)} |")
        print("\nwindow on a 1000 x 1000 cave: start to its first frame shown, and peak memory by then\n")
        print("| figure | old | new | old / new |\n|---|---|---|---|")
        for label, k, unit in (("first frame", 0, "s"), ("peak memory", 1, "MiB")):
            o, n = med(x[k] for x in first["old"]), med(x[k] for x in first["new"])
            print(f"| {label} | {o:.2f} {unit} | {n:.2f} {unit} | {ratio(o, n)} |")
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
