#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice: optimised, and
# with AddressSanitizer + UndefinedBehaviorSanitizer; then the tests of the threaded parts
# (ads, analytics, services) once more under ThreadSanitizer. Real-window tests run under Xvfb.
# Last, the web build plays on an emulated phone in headless chromium (scripts/web.sh test).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
tg_install_packages xvfb xauth xdotool x11-utils imagemagick python3 clang-format

echo "== code format"
git ls-files 'src/*' 'tools/*' 'tests/*' 'bench/*' | grep -E '\.(cpp|h)$' | xargs clang-format --dry-run --Werror

export SDL_AUDIODRIVER=dummy
export SDL_RENDER_DRIVER=software
xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { disp=$n; break; }
  done
  Xvfb ":$disp" -screen 0 1280x720x24 -nolisten tcp >/tmp/tumblegrot-xvfb.log 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$disp"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT

jobs=$(nproc)
echo "== optimised build"
tg_build build -DCMAKE_BUILD_TYPE=Release -DTG_WERROR=ON
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 600

echo "== sanitizer build"
tg_build build-asan -DCMAKE_BUILD_TYPE=Debug -DTG_WERROR=ON -DTG_SANITIZE=ON -DTG_BUILD_BENCH=OFF
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  ctest --test-dir build-asan -j "$jobs" -LE e2e --output-on-failure --timeout 900
# In a real window SDL loads and unloads the X11 and D-Bus libraries, whose own leaks the
# checker cannot even name; the window tests keep every other address check.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
  ctest --test-dir build-asan -L e2e --output-on-failure --timeout 900

echo "== thread sanitizer build (ads, analytics, services)"
# Only the programs whose code runs on more than one thread, to keep the run short.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTG_WERROR=ON -DTG_TSAN=ON -DTG_BUILD_BENCH=OFF \
  -DTG_BUILD_SDL=OFF
cmake --build build-tsan -j "$jobs" --target tg_tests_ads tg_tests_analytics tg_tests_services
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build-tsan -j "$jobs" -L '^(ads|analytics|services)$' --output-on-failure --timeout 600

echo "== web build"
scripts/web.sh test
