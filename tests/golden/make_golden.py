#!/usr/bin/env python3
"""Writes the expected `sim` output of every shipped winning replay and every random run.

usage: make_golden.py TUMBLEGROT_BINARY ASSETS_DIR
Run it only from a build whose cave rules are known good: the replay check compares later
builds against what it writes, byte for byte.
"""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PACKS = os.path.join(HERE, "../../assets/LevelsPacks")


def sim(binary, assets, level, script, seed, timer, lives):
    # Pack levels are named from the packs' folder, the big caves from this one.
    folder = HERE if level.startswith("big/") else PACKS
    args = [binary, "sim", "--assets", assets, "--level", os.path.join(folder, level),
            "--input", script, "--timer", str(timer), "--lives", str(lives)]
    if seed is not None:
        args += ["--seed", str(seed)]
    return subprocess.run(args, check=True, capture_output=True).stdout


def win_runs():
    runs = []
    for pack in json.load(open(os.path.join(PACKS, "packs.json")))["Packs"]:
        settings = json.load(open(os.path.join(PACKS, pack, "pack.json")))
        if settings.get("IsAdventureMode"):
            continue
        for level in settings["LevelFiles"]:
            stem = level[:-4]
            runs.append({"level": f"{pack}/{level}", "input": None, "seed": None,
                         "timer": settings["TimerPerLevel"], "lives": settings["LivesPerLevel"],
                         "expected": f"win/{pack}/{stem}.json"})
    return runs


def main():
    binary, assets = sys.argv[1], sys.argv[2]
    random_runs = json.load(open(os.path.join(HERE, "random_runs.json")))
    big_runs = json.load(open(os.path.join(HERE, "big_runs.json")))
    for run in win_runs() + random_runs + big_runs:
        script = run["input"] and os.path.join(HERE, run["input"])
        if script is None:
            script = os.path.join(PACKS, run["level"][:-4] + ".win")
        out = sim(binary, assets, run["level"], script, run["seed"], run["timer"], run["lives"])
        path = os.path.join(HERE, run["expected"])
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(out)


if __name__ == "__main__":
    main()
