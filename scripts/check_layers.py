#!/usr/bin/env python3
"""Checks the dependency rule of src/layers.txt on every file of src/: a file includes headers
of its own folder and of the folders its folder may use, nothing else; and a folder may use
only folders that one of its files needs (directly or through the headers it includes, as
the build's include roots must show them). Also checks that the inhabitants of the cave
reach nothing of the play screen: no It() accessor, no look-up of an object by name, no UI
header, no name of a widget the screens build.

usage: check_layers.py [SRC_DIR]   (default: the src/ next to this script's folder)
Prints every fault as "path:line: why" and exits 1 when there is any."""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
# Names the screens give objects: the first string of these builder calls.
OBJECT_NAME = re.compile(r'\b(?:CreateObject|Node|Stretched|Banner|TextButton|IconButton|Counter|Find|Arrow)[({]\s*"([^"]+)"')
STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')


def read_rule(src):
    rule = {}
    for line in (src / "layers.txt").read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        folder, _, deps = line.partition(":")
        rule[folder.strip()] = set(deps.split())
    return rule


def folder_of(relative, folders):
    """The longest folder of the rule that holds this path (platform/sdl before platform)."""
    best = None
    for f in folders:
        if relative == f or relative.startswith(f + "/"):
            if best is None or len(f) > len(best):
                best = f
    return best


def sources(src):
    return sorted(p for p in src.rglob("*") if p.suffix in (".h", ".cpp") and p.is_file())


def check_includes(src, rule):
    faults = []
    for path in sources(src):
        rel = path.relative_to(src).as_posix()
        own = folder_of(rel, rule)
        if own is None:
            faults.append(f"{rel}:1: the folder of this file is not in layers.txt")
            continue
        allowed = rule[own] | {own}
        for n, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = folder_of(m.group(1), rule)
            if target is not None and target not in allowed:
                faults.append(f"{rel}:{n}: {own}/ may not include {m.group(1)} ({target}/ is not below it)")
    return faults


def check_allowances(src, rule):
    """An allowance no file of the folder needs, through its includes and theirs."""
    files = {p.relative_to(src).as_posix(): p for p in sources(src)}
    includes = {}
    for rel, path in files.items():
        found = (INCLUDE.match(line) for line in path.read_text(errors="replace").splitlines())
        includes[rel] = [m.group(1) for m in found if m]
    needed = {folder: set() for folder in rule}
    for rel in files:
        own = folder_of(rel, rule)
        if own is None:
            continue
        seen, todo = set(), [rel]
        while todo:
            for inc in includes.get(todo.pop(), []):
                if inc not in seen:
                    seen.add(inc)
                    todo.append(inc)
        needed[own].update(folder_of(inc, rule) for inc in seen)
    faults = []
    for folder, deps in rule.items():
        if not any(folder_of(rel, rule) == folder for rel in files):
            continue  # a folder with no code yet
        for dep in sorted(deps - needed[folder]):
            faults.append(f"layers.txt:1: {folder}/ may include {dep}/, which none of its files needs")
    return faults


def widget_names(src):
    names = set()
    for path in sorted(p for folder in ("scenes", "ui") for p in (src / folder).rglob("*.cpp")):
        names.update(OBJECT_NAME.findall(path.read_text(errors="replace")))
    return names


def check_inhabitants(src):
    faults = []
    names = widget_names(src)
    for path in sources(src / "inhabitants"):
        rel = path.relative_to(src).as_posix()
        for n, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            code = line.split("//", 1)[0]
            if re.search(r"\bIt\s*\(\s*\)", code) or re.search(r"::It\b", code):
                faults.append(f"{rel}:{n}: an inhabitant reaches its cave through its base, not an It accessor")
            if re.search(r"\bFind(Child)?\s*\(", code):
                faults.append(f"{rel}:{n}: an inhabitant looks nothing up by name")
            m = INCLUDE.match(line)
            if m and m.group(1).startswith("engine/ui/"):
                faults.append(f"{rel}:{n}: widgets are the play HUD's, not an inhabitant's ({m.group(1)})")
            for s in STRING.findall(code):
                if s in names:
                    faults.append(f'{rel}:{n}: "{s}" names an object of a screen')
    return faults


def main():
    here = pathlib.Path(__file__).resolve().parent
    src = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else here.parent / "src"
    rule = read_rule(src)
    faults = check_includes(src, rule) + check_allowances(src, rule) + check_inhabitants(src)
    for f in faults:
        print(f)
    print(f"{len(faults)} fault(s) in {len(sources(src))} files of {src}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
