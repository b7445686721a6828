#!/usr/bin/env bash
# Replays a shipped winning script in the real window with --input: the window plays the
# script's commands step for step in place of the keyboard, so its --state-out must be the
# very JSON `tumblegrot sim` prints for the same level, seed and number of steps, and the
# level must be won. A screenshot of the won level is kept.
# usage: play_input_test.sh TUMBLEGROT_EXE SOURCE_DIR OUT_DIR
set -euo pipefail
exe=$1
src=$2
out=$3
mkdir -p "$out"
rm -f "$out"/input_state.json "$out"/input_sim.json "$out"/input_won.png

source "$(dirname "${BASH_SOURCE[0]}")/../xvfb.sh"
start_xvfb "$out/xvfb-input.log"

pack="$src/assets/LevelsPacks/first_steps"
level="$pack/01_first_steps.txt"
script="$pack/01_first_steps.win"
read -r timer lives < <(python3 -c 'import json,sys; p=json.load(open(sys.argv[1])); print(p["TimerPerLevel"], p["LivesPerLevel"])' "$pack/pack.json")
steps=$(awk '!/^#/ && NF >= 2 { s += $1 } END { print s }' "$script")

"$exe" --level "$level" --input "$script" --seed 1 --timer "$timer" --lives "$lives" --data-dir "$out/data-input" \
  --state-out "$out/input_state.json" >"$out/game-input.log" 2>&1 &
game_pid=$!
window_id >/dev/null
# The script lasts $steps steps of 0.02 s: the window plays it to its end, and the level is won.
wait_state "$out/input_state.json" 120 "s['steps'] >= $steps and s['outcome'] != 'running'"
import -window root "$out/input_won.png"
kill -TERM "$game_pid"
wait "$game_pid" || { echo "the game exited with status $?"; cat "$out/game-input.log"; exit 1; }
game_pid=""

played=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["steps"])' "$out/input_state.json")
"$exe" sim --level "$level" --input "$script" --seed 1 --timer "$timer" --lives "$lives" --steps "$played" \
  >"$out/input_sim.json"
python3 - "$out/input_state.json" "$out/input_sim.json" "$steps" <<'PY'
import json, sys
window, sim = (json.load(open(p)) for p in sys.argv[1:3])
assert window == sim, "window and sim differ:\nwindow %s\nsim    %s" % (json.dumps(window), json.dumps(sim))
assert window["steps"] >= int(sys.argv[3]), "the window stopped before the script ended: %s" % window["steps"]
assert window["outcome"] == "won", "the replay did not win: %s" % json.dumps(window["hero"])
print("window replay matches sim after", window["steps"], "steps:", window["outcome"])
PY
echo "screenshot: $out/input_won.png"
