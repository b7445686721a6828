#!/usr/bin/env bash
# Plays a shipped level with --ui-out, finds the pause button in the file the window keeps,
# clicks its centre with xdotool and waits for the PAUSED banner to be listed. Every read
# while the game runs must be whole JSON (the file is replaced atomically); the file is
# written once more at exit.
# usage: ui_out_test.sh TUMBLEGROT_EXE LEVEL_FILE OUT_DIR
set -euo pipefail
exe=$1
level=$2
out=$3
mkdir -p "$out"
ui="$out/ui.json"
rm -rf "$ui" "$out/data" "$out/paused.png"

source "$(dirname "${BASH_SOURCE[0]}")/../xvfb.sh"
start_xvfb "$out/xvfb.log"

"$exe" --level "$level" --seed 5 --data-dir "$out/data" --ui-out "$ui" >"$out/game.log" 2>&1 &
game_pid=$!

# Waits until the file lists a widget whose path ends with $1; prints that widget's centre.
# Fails when a read is not whole JSON or the time runs out.
wait_for_widget() {
  python3 - "$ui" "$1" <<'PY'
import json, os, sys, time
path, name = sys.argv[1], sys.argv[2]
deadline = time.time() + 60
reads = 0
while time.time() < deadline:
    if os.path.exists(path):
        with open(path) as f:
            text = f.read()
        reads += 1
        try:
            ui = json.loads(text)
        except ValueError as e:
            sys.exit("read %d of %s is not whole JSON (%s):\n%s" % (reads, path, e, text))
        assert ui["screen"] == "play", ui["screen"]
        for w in ui["widgets"]:
            if w["path"].split("/")[-1] == name:
                x, y, wd, ht = w["rect"]
                print(x + wd // 2, y + ht // 2, "interactable" if w["interactable"] else "inert")
                sys.exit(0)
    time.sleep(0.05)
sys.exit("no widget %s in %s after 60 s" % (name, path))
PY
}

read -r px py pstate < <(wait_for_widget PauseButton)
echo "pause button centre: $px $py ($pstate)"
[ "$pstate" = interactable ] || { echo "the pause button is not interactable"; exit 1; }
if grep -q GamePausedDisplay "$ui"; then echo "the PAUSED banner is listed before the click"; exit 1; fi

wid=$(window_id)
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool mousemove --window "$wid" "$px" "$py" click 1

read -r bx by _ < <(wait_for_widget GamePausedDisplay)
echo "PAUSED banner listed, centre $bx $by"
import -window root "$out/paused.png"

kill -TERM "$game_pid"
wait "$game_pid" || { echo "the game exited with status $?"; cat "$out/game.log"; exit 1; }
game_pid=""
python3 - "$ui" <<'PY'
import json, sys
ui = json.load(open(sys.argv[1]))
paths = [w["path"] for w in ui["widgets"]]
assert "Canvas/GamePausedDisplay" in paths, paths
assert ui["window"] == [1280, 720], ui["window"]
print("written at exit with", len(paths), "widgets")
PY
[ ! -e "$ui.tmp" ] || { echo "a temporary file was left behind"; exit 1; }
echo "screenshot: $out/paused.png"
