# Sourced by the window tests. start_xvfb FIRST LAST LOG: when no DISPLAY is set, starts Xvfb
# on the first free display from FIRST to LAST (its output in LOG), exports DISPLAY, waits
# until the server answers and leaves its pid in xvfb_pid. Sound goes to the dummy driver
# unless SDL_AUDIODRIVER says otherwise. Sourcing it also arranges that the server and the game
# whose pid the caller keeps in game_pid go when the script ends, however it ends.
xvfb_pid=""
game_pid=""
stop_window_test() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap stop_window_test EXIT
start_xvfb() {
  if [ -z "${DISPLAY:-}" ]; then
    local n disp
    for n in $(seq "$1" "$2"); do
      [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { disp=$n; break; }
    done
    Xvfb ":$disp" -screen 0 1280x720x24 -nolisten tcp >"$3" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$disp"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  fi
  export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
}
