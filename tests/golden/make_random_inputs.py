#!/usr/bin/env python3
"""Writes the random input scripts of the replay check: 100 runs over the monster levels.

Run once; the scripts are kept in git so that the check never depends on this generator.
"""
import json
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
PACK = "monster_mayhem"
RUNS = 100
STEPS = 2500


def keys(rng):
    word = rng.choice(["L", "R", "U", "D", "L", "R", "U", "D", ""])
    if rng.random() < 0.15:
        word += "A"
    if rng.random() < 0.15:
        word += "I"
    return word or "-"


def script(rng):
    lines, left = [], STEPS
    while left > 0:
        n = min(left, rng.randint(1, 40))
        lines.append(f"{n} {keys(rng)}")
        left -= n
    return "\n".join(lines) + "\n"


def main():
    pack = json.load(open(os.path.join(HERE, "../../assets/LevelsPacks", PACK, "pack.json")))
    levels = pack["LevelFiles"]
    os.makedirs(os.path.join(HERE, "random"), exist_ok=True)
    runs = []
    for i in range(RUNS):
        level = levels[i % len(levels)]
        seed = 1000 + i
        rng = random.Random(seed)
        name = f"{level[:-4]}_{seed}"
        with open(os.path.join(HERE, "random", name + ".in"), "w") as f:
            f.write(f"# random keys for {level}, drawn with seed {seed}\n")
            f.write(script(rng))
        runs.append({"level": f"{PACK}/{level}", "input": f"random/{name}.in", "seed": seed,
                     "timer": pack["TimerPerLevel"], "lives": pack["LivesPerLevel"],
                     "expected": f"random/{name}.json"})
    with open(os.path.join(HERE, "random_runs.json"), "w") as f:
        json.dump(runs, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
