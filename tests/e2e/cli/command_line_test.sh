#!/usr/bin/env bash
# Runs the program with --help for the window and each tool (usage on stdout, status 0,
# nothing on stderr) and with a bad flag for each (a message on stderr, status 2, nothing
# on stdout). No window opens: both stop before the display is touched.
# usage: command_line_test.sh TUMBLEGROT_EXE
set -uo pipefail
exe=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0

# expect STATUS STDOUT_PATTERN STDERR_PATTERN ARGS...: an empty pattern means "empty".
expect() {
  local want=$1 outPattern=$2 errPattern=$3
  shift 3
  "$exe" "$@" >"$tmp/out" 2>"$tmp/err"
  local status=$?
  local ok=1
  [ "$status" -eq "$want" ] || ok=0
  if [ -z "$outPattern" ]; then [ ! -s "$tmp/out" ] || ok=0; else grep -qF -- "$outPattern" "$tmp/out" || ok=0; fi
  if [ -z "$errPattern" ]; then [ ! -s "$tmp/err" ] || ok=0; else grep -qF -- "$errPattern" "$tmp/err" || ok=0; fi
  if [ "$ok" -eq 1 ]; then
    echo "ok: tumblegrot $*"
  else
    echo "FAILED: tumblegrot $* (status $status, wanted $want)"
    echo "--- stdout"; cat "$tmp/out"; echo "--- stderr"; cat "$tmp/err"
    failed=1
  fi
}

expect 0 "window flags:" "" --help
expect 0 "  --ui-out FILE" "" --level nowhere.txt --help
expect 0 "usage: tumblegrot sim --level FILE" "" sim --help
expect 0 "usage: tumblegrot gen --size TINY|SMALL|MEDIUM|LARGE|EXTRA_LARGE --seed N" "" gen --help
expect 0 "usage: tumblegrot verify [--assets DIR] [PACK...]" "" verify --help
expect 0 "usage: tumblegrot soak [--steps N] [--seeds N]" "" soak --help
expect 2 "" "tumblegrot: unknown argument '--bogus'" --bogus
expect 2 "" "tumblegrot: --ads must be one of ok, fail, slow, off, got 'never'" --ads never
expect 2 "" "tumblegrot: --window expects WxH between 64 and 16384, got 10x10" --window 10x10
expect 2 "" "tumblegrot sim: --level FILE is required" sim --steps 3
expect 2 "" "tumblegrot gen: --seed must be between 0 and 2147483646, got '-1'" gen --size TINY --seed -1
expect 2 "" "tumblegrot verify: no hand-made pack 'nowhere'" verify nowhere

# Files the run would write at its end, and the player's folder, are checked before it plays.
printf '#####\n#@.&#\n#####\n' >"$tmp/level.txt"
touch "$tmp/plain"
expect 2 "" "tumblegrot: --data-dir needs a value, got the flag '--frames'" --data-dir --frames 2
expect 2 "" "tumblegrot: cannot write --record $tmp/none/run.win: cannot open $tmp/none" \
  --level "$tmp/level.txt" --record "$tmp/none/run.win"
expect 2 "" "tumblegrot: cannot write --state-out $tmp: $tmp is a folder" --level "$tmp/level.txt" --state-out "$tmp"
expect 2 "" "tumblegrot: cannot write --screenshot /dev/null: /dev/null is not a plain file" --screenshot /dev/null
expect 2 "" "tumblegrot: the data folder '$tmp/plain' cannot be used: $tmp/plain is not a folder" \
  --data-dir "$tmp/plain" --frames 2
expect 2 "" "tumblegrot sim: --steps must be between 0 and 1000000000, got '1000000001'" \
  sim --level "$tmp/level.txt" --steps 1000000001
expect 2 "" "tumblegrot sim: cannot read input file '/dev/zero': it holds more than 64 MiB" \
  sim --level "$tmp/level.txt" --input /dev/zero

# The tools' own arguments and folders, refused before anything runs; a good run says nothing.
mkdir -p "$tmp/noassets"
expect 2 "" "tumblegrot verify: assets folder '$tmp/noassets' holds no game data (no catalogue.json)" \
  verify --assets "$tmp/noassets"
expect 2 "" "tumblegrot paint: --cell needs X,Y from -1000000 to 1000000 (a cell of the level), got '2147483647,2147483647'" \
  paint --level "$tmp/level.txt" --brush entity --cell 2147483647,2147483647
expect 2 "" "tumblegrot soak: cannot keep broken tries in --keep $tmp/none/dir: No such file or directory" \
  soak --keep "$tmp/none/dir"
expect 0 '"steps": 3' "" sim --level "$tmp/level.txt" --steps 3

# A pipe nobody writes to yet: sim says what it waits for, then plays what comes.
mkfifo "$tmp/level.pipe"
"$exe" sim --level "$tmp/level.pipe" --steps 1 >"$tmp/out" 2>"$tmp/err" &
sim_pid=$!
for _ in $(seq 100); do grep -q "waiting for the level" "$tmp/err" && break; sleep 0.1; done
cat "$tmp/level.txt" >"$tmp/level.pipe"
if wait "$sim_pid" && grep -qF "tumblegrot sim: waiting for the level from '$tmp/level.pipe': nothing has come yet" "$tmp/err" &&
  grep -q '"steps": 1' "$tmp/out"; then
  echo "ok: tumblegrot sim --level FIFO says it waits"
else
  echo "FAILED: tumblegrot sim on a pipe nobody writes to"; cat "$tmp/out" "$tmp/err"; failed=1
fi

# A level and an input script from pipes: "gen | sim" works.
if printf '3 R\n' | "$exe" sim --level <(cat "$tmp/level.txt") --input /dev/stdin >"$tmp/out" 2>"$tmp/err" &&
  grep -q '"steps": 3' "$tmp/out"; then
  echo "ok: tumblegrot sim --level <(pipe) --input /dev/stdin"
else
  echo "FAILED: tumblegrot sim from pipes"; cat "$tmp/out" "$tmp/err"; failed=1
fi

# Without a display the window program says so in one line, naming the cause, and ends with
# status 2 instead of running on with no window. (A runtime folder of its own keeps the
# system's Wayland library from adding a line of its own.)
mkdir -m 700 -p "$tmp/xdg"
no_display() {
  local cause=$1
  shift
  # SDL's D-Bus library leaks on its own when the display cannot be reached, past what a leak
  # check of the game can name: the sanitized build checks every other address here.
  env "$@" XDG_RUNTIME_DIR="$tmp/xdg" SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    timeout 20 "$exe" --data-dir "$tmp/data" >"$tmp/out" 2>"$tmp/err"
  local status=$?
  if [ "$status" -eq 2 ] && [ ! -s "$tmp/out" ] && [ "$(wc -l <"$tmp/err")" -eq 1 ] &&
    grep -qxF "tumblegrot: no display to open the window on: $cause" "$tmp/err"; then
    echo "ok: no display ($cause)"
  else
    echo "FAILED: no display ($cause): status $status"; cat "$tmp/out" "$tmp/err"; failed=1
  fi
}
no_display "DISPLAY is not set (nor WAYLAND_DISPLAY)" -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER
no_display "the display ':8731' cannot be reached" -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:8731

# The tools' program loads no window library, and hands the rest to tumblegrot-window beside it:
# without that program the launch says so, and the tools still run.
if ldd "$exe" | grep -q libSDL2; then
  echo "FAILED: $exe loads SDL"; failed=1
else
  echo "ok: the tools' program loads no SDL library"
fi
mkdir -p "$tmp/alone"
cp "$exe" "$tmp/alone/tumblegrot"
exe="$tmp/alone/tumblegrot"
expect 2 "" "tumblegrot: cannot start the game's window program $tmp/alone/tumblegrot-window" --help
expect 0 "usage: tumblegrot sim --level FILE" "" sim --help
exit $failed
