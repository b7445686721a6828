#!/usr/bin/env bash
# The ads and analytics in the real window, in two launches.
# 1. A tiny level (hero, diamond, exit side by side) won with real keys; CONTINUE clicked;
#    the interstitial stop shows its test ad (--ad-countdown 1: the first stop may show one);
#    its close button clicked; the program ends (no editor yet). analytics.jsonl then holds
#    the level start and the win.
# 2. A level lost on its last life: the extra-life video button is clicked, the test video
#    watched to its end and closed, and the level starts again with the life given back.
# Buttons are found by name in the window's --ui-out file. Screenshots of each moment are kept in
# OUT_DIR.
# usage: services_window_test.sh TUMBLEGROT_EXE OUT_DIR
set -euo pipefail
exe=$1
out=$2
rm -rf "$out"
mkdir -p "$out"

source "$(dirname "${BASH_SOURCE[0]}")/../xvfb.sh"
start_xvfb 161 199 "$out/xvfb.log"

# The centre of a widget in window pixels (origin top-left), by its object name, looked up in
# the window's --ui-out JSON (waiting up to 10 s for it to be listed).
widget_center() {
  python3 - "$ui" "$1" <<'PY'
import json, sys, time
path, name = sys.argv[1], sys.argv[2]
deadline = time.time() + 10
while time.time() < deadline:
    try:
        ui = json.load(open(path))
    except (OSError, ValueError):
        ui = {"widgets": []}
    for w in ui["widgets"]:
        if w["path"].split("/")[-1] == name and w["interactable"]:
            x, y, wd, ht = w["rect"]
            print(x + wd // 2, y + ht // 2)
            sys.exit(0)
    time.sleep(0.05)
sys.exit("no widget %s to click in %s" % (name, path))
PY
}
click() {
  local x y
  read -r x y < <(widget_center "$1")
  xdotool mousemove --window "$wid" "$x" "$y" click 1
}
# wait_for FILE TEXT SECONDS: until the file holds the text.
wait_for() {
  for _ in $(seq $(($3 * 10))); do
    grep -qF -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "waited $3 s for '$2' in $1"
  cat "$out"/game*.log
  return 1
}
# wait_exit SECONDS: until the game ends by itself; fails on a non-zero status.
wait_exit() {
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$game_pid" 2>/dev/null; then echo "the game did not end"; return 1; fi
  wait "$game_pid" || { echo "the game exited with status $?"; return 1; }
  game_pid=""
}
start_game() {
  local log=$1
  shift
  ui="$log.ui.json"
  "$exe" "$@" --ui-out "$ui" >"$log" 2>&1 &
  game_pid=$!
  wid=$(timeout 20 xdotool search --sync --name '^Tumblegrot$' | head -n 1)
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  # The hero appears after 3 seconds; a loaded machine draws fewer frames.
  sleep 5
}

# ---- 1. a won level, CONTINUE, the interstitial stop and its test ad
printf '%s\n' '#####' '#@*&#' '#####' >"$out/won.txt"
start_game "$out/game1.log" --level "$out/won.txt" --seed 5 --data-dir "$out/data1" --ad-countdown 1
jsonl="$out/data1/analytics.jsonl"
xdotool keydown Right
sleep 1.2
xdotool keyup Right
wait_for "$jsonl" '"e_p_user_level_won"' 15
sleep 1
import -window root "$out/1-won.png"
click ContinueButton
wait_for "$out/game1.log" "InterstitialAdSceneController: ad opening" 10
sleep 1
import -window root "$out/2-test-ad.png"
click TestAdCloseButton
wait_exit 15
for line in "InterstitialAdSceneController: ad is loaded, show and wait." \
  "InterstitialAdSceneController: ad has closed -> done" \
  'the level given on the command line is over: quitting'; do
  grep -qF -- "$line" "$out/game1.log" || { echo "missing log line: $line"; cat "$out/game1.log"; exit 1; }
done
python3 - "$jsonl" <<'PY'
import json, sys
names = []
for line in open(sys.argv[1], encoding="utf-8"):
    if not line.endswith("\n"):
        continue  # a torn last line
    names.append(json.loads(line)["name"])
print("analytics:", names)
for name in ("e_p_start_level", "e_p_win_perfect", "e_p_user_level_won", "s_ad_inter"):
    assert name in names, name + " is missing"
assert names.index("e_p_start_level") < names.index("e_p_win_perfect") < names.index("s_ad_inter"), names
PY

# ---- 2. game over on the last life, the extra-life video watched to its end
printf '%s\n' '######' '#@---#' '######' >"$out/lost.txt"
start_game "$out/game2.log" --level "$out/lost.txt" --seed 5 --timer 1 --lives 1 --data-dir "$out/data2" \
  --state-out "$out/state2.json"
jsonl="$out/data2/analytics.jsonl"
xdotool keydown Right
sleep 0.3
xdotool keyup Right
wait_for "$jsonl" '"e_p_dead_timeout"' 15
sleep 1
import -window root "$out/3-game-over.png"
click RewardedVideoExtraLifeButton
wait_for "$jsonl" '"e_p_ad_extra_life"' 5
sleep 1
import -window root "$out/4-video.png"
sleep 5  # the test video runs 5 seconds
import -window root "$out/5-video-watched.png"
click TestAdCloseButton
wait_for "$jsonl" '"e_p_ad_extra_life_rewarded"' 5
sleep 1.5
import -window root "$out/6-life-back.png"
kill -TERM "$game_pid"
wait "$game_pid" || { echo "the game exited with status $?"; cat "$out/game2.log"; exit 1; }
game_pid=""
grep -qF "GoogleAdController: video ad reward : 1 type test reward" "$out/game2.log" ||
  { echo "no reward in the log"; cat "$out/game2.log"; exit 1; }
python3 - "$out/state2.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
print("after the video:", json.dumps({k: s[k] for k in ("outcome", "lives", "timer")}))
assert s["lives"] == 1, "the life was not given back: %s" % s["lives"]
assert s["outcome"] == "running", s["outcome"]
PY
echo "screenshots: $out/*.png"
