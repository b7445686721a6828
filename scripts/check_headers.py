#!/usr/bin/env python3
"""Compiles every header of src/ alone, in a file that includes nothing else, with the include
roots its folder has in the build (layers.txt): a header that leans on what its includer
happened to include first fails here.

usage: check_headers.py COMPILER SRC_DIR LAYERS_DIR [-I DIR ...]
(LAYERS_DIR: the build's include roots, one per folder; -I: more roots, SDL's for
platform/sdl, whose headers are skipped without them). Prints each header that fails with
its first error and exits 1 when there is any."""
import concurrent.futures
import os
import pathlib
import subprocess
import sys
import tempfile


def read_rule(src):
    rule = {}
    for line in (src / "layers.txt").read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if line:
            folder, _, deps = line.partition(":")
            rule[folder.strip()] = deps.split()
    return rule


def folder_of(rel, rule):
    best = None
    for f in rule:
        if rel.startswith(f + "/") and (best is None or len(f) > len(best)):
            best = f
    return best


def main():
    if len(sys.argv) < 4:
        print(__doc__)
        return 2
    compiler, src, layers = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    extra = [a for a in sys.argv[4:] if a and a != "-I"]
    extra = [a if a.startswith("-I") else "-I" + a for a in extra]
    rule = read_rule(src)
    scratch = pathlib.Path(tempfile.mkdtemp(prefix="check_headers_"))

    def check(header):
        rel = header.relative_to(src).as_posix()
        folder = folder_of(rel, rule)
        if folder is None:
            return rel, f"the folder of {rel} is not in layers.txt"
        if folder == "platform/sdl" and not extra:
            return rel, None
        roots = [f"-I{layers / f.replace('/', '_')}" for f in [folder] + rule[folder]]
        unit = scratch / (rel.replace("/", "_") + ".cpp")
        unit.write_text(f'#include "{rel}"\n')
        cmd = [compiler, "-std=c++20", "-fsyntax-only", "-Wall", "-Wextra", "-Wpedantic", "-Werror", *roots,
               *(e.replace("-I", "-isystem", 1) for e in extra), str(unit)]
        run = subprocess.run(cmd, capture_output=True, text=True)
        if run.returncode == 0:
            return rel, None
        errors = [line for line in run.stderr.splitlines() if "error" in line]
        return rel, errors[0] if errors else run.stderr.strip()

    headers = sorted(src.rglob("*.h"))
    faults = 0
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 4) as pool:
        for rel, fault in pool.map(check, headers):
            if fault:
                faults += 1
                print(f"{rel}: {fault}")
    print(f"{faults} of {len(headers)} headers do not compile alone")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
