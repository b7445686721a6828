#!/usr/bin/env bash
# The whole test suite, as CI runs it. Installs what is missing, checks the code format, then
# runs four stages, two at a time:
#   release  the optimised build and all its tests, the real-window tests among them (each
#            on an Xvfb display of its own, so they run side by side)
#   asan     the same with AddressSanitizer and UndefinedBehaviorSanitizer
#   tsan     the tests of the threaded parts (ads, analytics, services) under ThreadSanitizer
#   web      the web build, played on an emulated phone in headless chromium (scripts/web.sh)
# release then asan in one lane, tsan then web in the other: the one compiles while the other
# waits on its window tests or on the web libraries' configure checks. Every stage runs
# whatever became of the others; each one's output is kept in build-logs/<stage>.log (the end
# of it printed when it fails), and one line a stage at the end says whether it passed and
# how long it took. The script fails when any stage did.
#
# The C++ trees compile through ccache, its cache kept outside the clone so that a new clone
# starts from it too (TG_CCACHE_DIR; /var/cache/tumblegrot-ccache as root, else
# ~/.cache/tumblegrot-ccache; TG_CCACHE_DIR=off compiles without). The window tests take
# their displays from TG_TEST_DISPLAYS (tests/e2e/README.md).
#
# usage: scripts/test.sh            the whole suite
#        scripts/test.sh --stress   the window tests of the optimised build, TG_STRESS_ROUNDS
#                                   times each (3), with every core kept busy by a load of
#                                   the script's own
set -uo pipefail
cd "$(dirname "$0")/.."
mode=all
case "${1:-}" in
  "") ;;
  --stress) mode=stress ;;
  *) echo "usage: scripts/test.sh [--stress]" >&2; exit 2 ;;
esac

source scripts/setup.sh
tg_install_packages xvfb xauth xdotool x11-utils imagemagick python3 clang-format ccache util-linux || exit 1
tg_use_ccache

export SDL_AUDIODRIVER=dummy
export SDL_RENDER_DRIVER=software
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
jobs=$(nproc)
logs=$PWD/build-logs
mkdir -p "$logs"
rm -f "$logs"/*.result

stage_release() {
  tg_build build -DCMAKE_BUILD_TYPE=Release -DTG_WERROR=ON || return 1
  ctest --test-dir build -j "$jobs" --output-on-failure --timeout 900
}

stage_asan() {
  tg_build build-asan -DCMAKE_BUILD_TYPE=Debug -DTG_WERROR=ON -DTG_SANITIZE=ON -DTG_BUILD_BENCH=OFF || return 1
  local status=0
  # In a real window SDL loads and unloads the X11 and D-Bus libraries, whose own leaks the
  # checker cannot even name; the window tests keep every other address check. They go first:
  # they are the longest, and the other lane fills the cores they leave.
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
    ctest --test-dir build-asan -j "$jobs" -L e2e --output-on-failure --timeout 1200 || status=1
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    ctest --test-dir build-asan -j "$jobs" -LE e2e --output-on-failure --timeout 1200 || status=1
  return $status
}

stage_tsan() {
  # Only the programs whose code runs on more than one thread, and nothing they do not use:
  # no window backend, no packaged art and sound (built and run under the sanitizer, those
  # took most of the stage's time).
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTG_WERROR=ON -DTG_TSAN=ON -DTG_BUILD_BENCH=OFF \
    -DTG_BUILD_SDL=OFF -DTG_TEST_ASSETS=OFF "${TG_CCACHE_ARGS[@]}" || return 1
  cmake --build build-tsan -j "$jobs" --target tg_tests_ads tg_tests_analytics tg_tests_services || return 1
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --test-dir build-tsan -j "$jobs" -L '^(ads|analytics|services)$' --output-on-failure --timeout 600
}

stage_web() { scripts/web.sh test; }

stage_format() {
  git ls-files 'src/*' 'tools/*' 'tests/*' 'bench/*' | grep -E '\.(cpp|h)$' | xargs clang-format --dry-run --Werror
}

# run_stage NAME: runs stage_NAME with its output in build-logs/NAME.log; says when it starts
# and ends, and leaves its outcome in build-logs/NAME.result.
run_stage() {
  local name=$1 start status=0
  start=$(date +%s)
  echo "== $name: started ($(date +%H:%M:%S))"
  "stage_$name" >"$logs/$name.log" 2>&1 </dev/null || status=$?
  local took=$(($(date +%s) - start))
  local what=passed
  [ $status -eq 0 ] || what=failed
  # ctest's own closing lines, so the summary says how many tests each stage ran.
  local counts
  counts=$(grep -E '^[0-9]+% tests passed' "$logs/$name.log" | sed 's/^[0-9]*% tests passed, //' | paste -sd ';' -)
  printf '%-8s %-6s %3dm%02ds  %s\n' "$name" "$what" $((took / 60)) $((took % 60)) "${counts:+($counts)}" \
    >"$logs/$name.result"
  echo "== $name: $what after $((took / 60))m$((took % 60))s"
  if [ $status -ne 0 ]; then
    echo "---- the end of build-logs/$name.log:"
    tail -n 150 "$logs/$name.log"
    echo "----"
  fi
  return $status
}

summary() {
  local failed=0 name
  echo
  echo "== summary (logs in build-logs/)"
  for name in "$@"; do
    if [ -e "$logs/$name.result" ]; then
      cat "$logs/$name.result"
      grep -q ' passed ' "$logs/$name.result" || failed=1
    else
      printf '%-8s %-6s\n' "$name" "not run"
      failed=1
    fi
  done
  # The tests of every stage in one line: ctest's closing lines, added up.
  local logfiles=()
  for name in "$@"; do logfiles+=("$logs/$name.log"); done
  grep -hE '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "${logfiles[@]}" 2>/dev/null |
    awk '{ failed += $4; total += $9 } END { printf "tests: %d passed, %d failed\n", total - failed, failed }'
  return $failed
}

if [ "$mode" = stress ]; then
  # As many busy loops as there are cores, at the tests' own priority, for as long as the
  # window tests run: they must hold on a machine that has no time to spare.
  load=()
  stop_load() { [ ${#load[@]} -eq 0 ] || kill "${load[@]}" 2>/dev/null; }
  trap stop_load EXIT
  stage_stress() {
    tg_build build -DCMAKE_BUILD_TYPE=Release -DTG_WERROR=ON || return 1
    local n
    for n in $(seq "$jobs"); do
      sha256sum /dev/zero &
      load+=($!)
    done
    echo "load: $jobs busy loops (${load[*]})"
    ctest --test-dir build -j "$jobs" -L e2e --repeat until-fail:"${TG_STRESS_ROUNDS:-3}" --output-on-failure \
      --timeout 1200
  }
  run_stage stress
  stop_load
  summary stress
  exit
fi

run_stage format
(
  run_stage release
  run_stage asan
) &
lane1=$!
(
  run_stage tsan
  run_stage web
) &
lane2=$!
wait $lane1 $lane2
summary format release asan tsan web
