#!/usr/bin/env bash
# Builds the libFuzzer programs with clang into build-fuzz/ and runs every target (or the ones
# named) for FUZZ_SECONDS each (default 600), at most JOBS at once (default 8). Not part of CI.
# Each target grows its own corpus in build-fuzz/fuzz-runs/<target>/corpus, seeded from
# tests/fuzz/corpus/<target>; what breaks a target lands in build-fuzz/fuzz-runs/<target>/found.
# Keep an input that broke something (once fixed) in tests/fuzz/corpus/<target>/ so that the
# plain test suites replay it from then on.
# Usage: scripts/fuzz.sh [target...]     e.g. FUZZ_SECONDS=60 JOBS=4 scripts/fuzz.sh level_text prefs
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
tg_install_packages clang-14 libclang-rt-14-dev

seconds=${FUZZ_SECONDS:-600}
jobs=${JOBS:-8}
tg_build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14 \
  -DTG_FUZZ=ON -DTG_BUILD_TESTS=OFF -DTG_BUILD_BENCH=OFF -DTG_BUILD_SDL=OFF

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in tests/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

run_one() {
  local t=$1 out=build-fuzz/fuzz-runs/$1
  mkdir -p "$out/corpus" "$out/found"
  cp -n tests/fuzz/corpus/"$t"/* "$out/corpus/" 2>/dev/null || true
  local dict=()
  [ -f tests/fuzz/dict/"$t".dict ] && dict=(-dict=tests/fuzz/dict/"$t".dict)
  # New inputs go to the run's own folder, never to the kept corpus.
  build-fuzz/fuzz/fuzz_"$t" "$out/corpus" "${dict[@]}" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$out/found/" \
    >"$out/log.txt" 2>&1 || true
  local done_line execs
  done_line=$(grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE)' "$out/log.txt" | tail -1 || true)
  execs=$(grep -oE 'number_of_executed_units: [0-9]+' "$out/log.txt" | grep -oE '[0-9]+' || echo "?")
  printf '%-14s executions %-10s %s  findings: %s\n' "$t" "$execs" \
    "$(echo "$done_line" | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[0-9a-zA-Z]+')" \
    "$(find "$out/found" -type f | wc -l)"
}
export -f run_one
export seconds

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
