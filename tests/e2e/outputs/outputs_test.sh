#!/usr/bin/env bash
# A screenshot whose file cannot be made at the end of the run (its name is a link into a
# folder that does not exist, which no check at start can tell from a plain new file) ends
# the run with a non-zero status; a data folder that takes no files is named at start, and a
# plain launch plays on all the same.
# usage: outputs_test.sh TUMBLEGROT_EXE LEVEL OUT_DIR
set -euo pipefail
exe=$1
level=$2
out=$3
rm -rf "$out" && mkdir -p "$out"

source "$(dirname "${BASH_SOURCE[0]}")/../xvfb.sh"
start_xvfb "$out/xvfb.log"

ln -s "$out/no-such-folder/shot.png" "$out/shot.png"
status=0
"$exe" --level "$level" --data-dir "$out/data" --screenshot "$out/shot.png" --frames 3 >"$out/shot.log" 2>&1 ||
  status=$?
if [ "$status" -eq 0 ] || ! grep -q "the screenshot was not saved" "$out/shot.log"; then
  echo "an unsaved screenshot ended with status $status:"; cat "$out/shot.log"; exit 1
fi
echo "unsaved screenshot: status $status"

touch "$out/not-a-folder"
"$exe" --level "$level" --data-dir "$out/not-a-folder" >"$out/data.log" 2>&1 &
game_pid=$!
window_id >/dev/null
# The test ads answer on the frames the game draws: once one has loaded, the game plays on.
wait_log "$out/data.log" 60 "GoogleAdController: video ad loaded."
kill -0 "$game_pid" || { echo "the game stopped:"; cat "$out/data.log"; exit 1; }
kill -TERM "$game_pid"
wait "$game_pid" || { echo "the game exited with status $?"; cat "$out/data.log"; exit 1; }
game_pid=""
grep -q "the data folder '$out/not-a-folder' cannot be used: .* is not a folder" "$out/data.log" ||
  { echo "no word of the unusable folder:"; cat "$out/data.log"; exit 1; }
grep -q "options, progress and user levels will not be saved" "$out/data.log"
echo "unusable data folder named at start; the game played on"
