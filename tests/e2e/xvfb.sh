# Sourced by the shell window tests (tests/e2e/README.md says how to use it).
#
# start_xvfb [LOG] [WxH]: starts an Xvfb of the test's own (1280x720 unless told, its output
# in LOG) on a display of TG_TEST_DISPLAYS that no other test holds, exports DISPLAY, waits
# until the server answers and leaves its pid in xvfb_pid. Sound goes to the dummy driver
# unless SDL_AUDIODRIVER says otherwise.
#
# The waits, each failing after at most SECONDS, and at once when the game whose pid is in
# game_pid ends (none of them is a pause: they end as soon as the window shows it):
#   wait_ui FILE SECONDS EXPR      until the --ui-out FILE makes the Python EXPR true; EXPR
#                                  sees ui, find(path) and text(path) (window_ui.py says more)
#   wait_state FILE SECONDS EXPR   until the --state-out FILE makes EXPR true (EXPR sees s)
#   wait_still FILE SECONDS STEPS  until the --state-out FILE's hero has stood on one cell for
#                                  STEPS steps of the game (a move takes about 12)
#   wait_log FILE SECONDS TEXT     until FILE holds TEXT
#   wait_exit SECONDS              until the game ends by itself; fails on a non-zero status
#   window_id                      prints the id of the game's window once it shows (60 s)
#   click_widget FILE PATH         clicks the centre of the widget PATH of the --ui-out FILE in
#                                  the window whose id is in wid, once it takes clicks
#
# Sourcing it also arranges that the server and the game go when the script ends, however
# it ends.
xvfb_pid=""
game_pid=""
window_ui_py="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/window_ui.py"
stop_window_test() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap stop_window_test EXIT

start_xvfb() {
  local log=${1:-/dev/null} size=${2:-1280x720} first last n fd ready
  if [[ $size =~ ^[0-9]+$ ]]; then
    echo "start_xvfb [LOG] [WxH]: the display range comes from TG_TEST_DISPLAYS" >&2
    return 2
  fi
  read -r first last < <(python3 "$window_ui_py" displays)
  for n in $(seq "$first" "$last"); do
    # The lock is held by this script and what it starts: the display is ours until we end.
    exec {fd}>"/tmp/tumblegrot-display-$n.lock"
    if ! flock -n "$fd" || [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; then
      exec {fd}>&-
      continue
    fi
    # The server itself says when it takes connections (-displayfd): an answer on the display
    # could come from another server that holds it. The pipe stays open while the server
    # lives (a server that cannot write to it stops), and it keeps its clients' state between
    # games (-noreset).
    local said=""
    exec {ready}< <(exec Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp -noreset -displayfd 1 2>"$log")
    xvfb_pid=$!
    read -r -t 60 -u "$ready" said || true
    if [ "$said" = "$n" ]; then
      echo "Xvfb :$n ($size)" >&2
      export DISPLAY=":$n"
      export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
      return 0
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""  # it could not listen there: the display was taken meanwhile
    exec {ready}<&- {fd}>&-
  done
  echo "no free display from :$first to :$last (TG_TEST_DISPLAYS)" >&2
  return 1
}

window_wait() {
  if [ -n "$game_pid" ]; then
    python3 "$window_ui_py" --pid "$game_pid" "$@"
  else
    python3 "$window_ui_py" "$@"
  fi
}
wait_ui() { window_wait ui "$@"; }
wait_state() { window_wait state "$@"; }
wait_still() { window_wait still "$@"; }
wait_log() { window_wait log "$@" || { cat "$1" >&2; return 1; }; }

wait_exit() {
  python3 "$window_ui_py" gone "$game_pid" "$1" || { echo "the game did not end" >&2; return 1; }
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [ $status -eq 0 ] || { echo "the game exited with status $status" >&2; return 1; }
}

window_id() {
  window_wait window '^Tumblegrot$' 60
}

click_widget() {
  local x y
  read -r x y < <(window_wait click "$1" 60 "$2") || return 1
  xdotool mousemove --window "$wid" "$x" "$y" click 1
}
