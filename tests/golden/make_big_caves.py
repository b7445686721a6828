#!/usr/bin/env python3
"""Writes the big caves of the replay check, their random input scripts and big_runs.json.

Each cave is mostly earth with boulders, diamonds, open pockets, walls, a few monsters,
spawners, bonuses and items, walled all round; the hero starts near the middle. Run once;
the files are kept in git so that the check never depends on this generator. The expected
outputs come from make_golden.py like every other run.
"""
import json
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
STEPS = 300

# (token, weight in thousandths) of the inner cells.
MIX = [("-", 600), ("O", 140), ("*", 80), (".", 80), ("#", 60), ("%", 20), ("-", 8),
       ("a", 3), ("g", 3), ("m", 3), ("t", 1), ("+", 1), ("r", 0.4), ("s", 0.4),
       ("b", 0.2), ("x", 0.2), ("k", 0.2), ("A", 0.05), ("G", 0.05), ("M", 0.05), ("&", 0.05)]

CAVES = [(200, 1), (200, 2), (500, 3)]


def cave(side, rng):
    tokens = [t for t, _ in MIX]
    weights = [w for _, w in MIX]
    rows = []
    for y in range(side):
        if y in (0, side - 1):
            rows.append("#" * side)
            continue
        inner = rng.choices(tokens, weights, k=side - 2)
        rows.append("#" + "".join(inner) + "#")
    mid = side // 2
    rows[mid] = rows[mid][:mid] + "@" + rows[mid][mid + 1:]
    rows[mid + 2] = rows[mid + 2][:mid + 3] + "&" + rows[mid + 2][mid + 4:]
    return rows


def keys(rng):
    word = rng.choice(["L", "R", "U", "D", "L", "R", "U", "D", ""])
    if rng.random() < 0.1:
        word += "A"
    if rng.random() < 0.1:
        word += "I"
    return word or "-"


def script(rng):
    # The hero appears first: its first order comes once it can take one.
    lines, left = ["170 -"], STEPS - 170
    while left > 0:
        n = min(left, rng.randint(1, 20))
        lines.append(f"{n} {keys(rng)}")
        left -= n
    return "\n".join(lines) + "\n"


def main():
    os.makedirs(os.path.join(HERE, "big"), exist_ok=True)
    runs = []
    for side, seed in CAVES:
        rng = random.Random(seed)
        name = f"cave_{side}_{seed}"
        with open(os.path.join(HERE, "big", name + ".txt"), "w") as f:
            f.write("\n".join(cave(side, rng)) + "\n")
        with open(os.path.join(HERE, "big", name + ".in"), "w") as f:
            f.write(f"# random keys for {name}.txt, drawn with seed {seed}\n")
            f.write(script(rng))
        runs.append({"level": f"big/{name}.txt", "input": f"big/{name}.in", "seed": seed,
                     "timer": 300, "lives": 3, "expected": f"big/{name}.json"})
    with open(os.path.join(HERE, "big_runs.json"), "w") as f:
        json.dump(runs, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
