#!/usr/bin/env bash
# Plays a small level in the real window with keys sent by xdotool: the hero walks right,
# digging earth and collecting a diamond. Checks the --state-out JSON, keeps screenshots
# before and after, then replays the --record script with `tumblegrot sim` and expects the
# same final state.
# usage: play_keys_test.sh TUMBLEGROT_EXE OUT_DIR
set -euo pipefail
exe=$1
out=$2
mkdir -p "$out"
rm -f "$out"/state.json "$out"/record.txt "$out"/before.png "$out"/after.png "$out"/replay.json

source "$(dirname "${BASH_SOURCE[0]}")/../xvfb.sh"
start_xvfb "$out/xvfb.log"

# The middle row is y = 2: hero, earth, diamond, earth..., exit far away.
level="$out/level.txt"
printf '%s\n' '############' '#@-*------&#' '#----------#' '############' >"$level"

"$exe" --level "$level" --seed 5 --timer 120 --lives 3 --data-dir "$out/data" \
  --record "$out/record.txt" --state-out "$out/state.json" >"$out/game.log" 2>&1 &
game_pid=$!

wid=$(window_id)
xdotool windowfocus --sync "$wid" 2>/dev/null || true
# The hero appears after 3 seconds (2 s invisible, 1 s growing).
wait_state "$out/state.json" 60 's["hero"]["state"] == "PLAYING"'
import -window root "$out/before.png"

# Right held until the hero has walked three cells, then let go: it stops on the cell it
# is walking into.
xdotool keydown --window "$wid" Right
wait_state "$out/state.json" 60 's["hero"]["cell"][0] >= 4'
xdotool keyup --window "$wid" Right
wait_still "$out/state.json" 60 25
import -window root "$out/after.png"

kill -TERM "$game_pid"
wait "$game_pid" || { echo "the game exited with status $?"; cat "$out/game.log"; exit 1; }
game_pid=""

python3 - "$out/state.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
print("state:", json.dumps({k: s[k] for k in ("steps", "outcome", "hero", "diamonds", "exitsOpen", "timer")}))
hero = s["hero"]
assert hero is not None, "no hero in the state"
assert hero["state"] == "PLAYING", hero
x, y = hero["cell"]
assert y == 2 and 4 <= x <= 7, "the hero did not walk right: %s" % hero["cell"]
assert s["diamonds"]["collected"] == 1, s["diamonds"]
assert s["exitsOpen"] is True, "the exits should be open"
row = s["lines"][1]
assert row[1:x] == "." * (x - 1), "the earth behind the hero is not dug: " + row
assert row[x] == "@", row
PY

# The recording says what tumblegrot verify checks a replay by: its format, seed and level.
for line in "# replay format: 1" "# seed: 5" "# level checksum: fnv1a-64 "; do
  grep -q "^$line" "$out/record.txt" || { echo "no '$line' in the recording:"; cat "$out/record.txt"; exit 1; }
done
"$exe" sim --level "$level" --input "$out/record.txt" --seed 5 --timer 120 --lives 3 >"$out/replay.json"
python3 - "$out/state.json" "$out/replay.json" <<'PY'
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
assert a == b, "replay differs:\nwindow %s\nsim    %s" % (json.dumps(a), json.dumps(b))
print("replay matches after", a["steps"], "steps")
PY
echo "screenshots: $out/before.png $out/after.png"
