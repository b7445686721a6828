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
start_xvfb "$out/xvfb.log"

# start_game LOG ARGS...: the game on the level of ARGS, until its hero takes orders; the
# window's --ui-out is $ui, its --state-out $state.
start_game() {
  local log=$1
  shift
  ui="$log.ui.json"
  state="$log.state.json"
  "$exe" "$@" --ui-out "$ui" --state-out "$state" >"$log" 2>&1 &
  game_pid=$!
  wid=$(window_id)
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  wait_state "$state" 60 's["hero"]["state"] == "PLAYING"'
}

# ---- 1. a won level, CONTINUE, the interstitial stop and its test ad
printf '%s\n' '#####' '#@*&#' '#####' >"$out/won.txt"
start_game "$out/game1.log" --level "$out/won.txt" --seed 5 --data-dir "$out/data1" --ad-countdown 1
jsonl="$out/data1/analytics.jsonl"
xdotool keydown Right
wait_log "$jsonl" 60 '"e_p_user_level_won"'
xdotool keyup Right
wait_ui "$ui" 60 'find("ContinueButton")'
import -window root "$out/1-won.png"
click_widget "$ui" ContinueButton
wait_log "$out/game1.log" 60 "InterstitialAdSceneController: ad opening"
wait_ui "$ui" 60 'find("TestAdCloseButton")'
import -window root "$out/2-test-ad.png"
click_widget "$ui" TestAdCloseButton
wait_exit 60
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
start_game "$out/game2.log" --level "$out/lost.txt" --seed 5 --timer 1 --lives 1 --data-dir "$out/data2"
jsonl="$out/data2/analytics.jsonl"
# The first order starts the timer; a second later it has run out.
xdotool keydown Right
wait_log "$jsonl" 60 '"e_p_dead_timeout"'
xdotool keyup Right
wait_ui "$ui" 60 'find("RewardedVideoExtraLifeButton")'
import -window root "$out/3-game-over.png"
click_widget "$ui" RewardedVideoExtraLifeButton
wait_log "$jsonl" 60 '"e_p_ad_extra_life"'
wait_ui "$ui" 60 'find("TestAdCloseButton")'
import -window root "$out/4-video.png"
# The video counts its own seconds down and says when it has run to its end.
wait_ui "$ui" 60 'text("TestAdCountdown") == "reward earned"'
import -window root "$out/5-video-watched.png"
click_widget "$ui" TestAdCloseButton
wait_log "$jsonl" 60 '"e_p_ad_extra_life_rewarded"'
wait_state "$state" 60 's["lives"] == 1 and s["outcome"] == "running" and s["hero"]["state"] == "PLAYING"'
import -window root "$out/6-life-back.png"
kill -TERM "$game_pid"
wait "$game_pid" || { echo "the game exited with status $?"; cat "$out/game2.log"; exit 1; }
game_pid=""
grep -qF "GoogleAdController: video ad reward : 1 type test reward" "$out/game2.log" ||
  { echo "no reward in the log"; cat "$out/game2.log"; exit 1; }
python3 - "$state" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
print("after the video:", json.dumps({k: s[k] for k in ("outcome", "lives", "timer")}))
assert s["lives"] == 1, "the life was not given back: %s" % s["lives"]
assert s["outcome"] == "running", s["outcome"]
PY
echo "screenshots: $out/*.png"
