#!/usr/bin/env bash
# Plays a cave holding every tile and every inhabitant and takes a screenshot once the hero
# has appeared, at the stored zoom of 1 and of 0.25. Fails when the game cannot draw it or
# logs an error (a missing sprite, an unknown template).
# usage: showcase_test.sh TUMBLEGROT_EXE OUT_DIR
set -euo pipefail
exe=$1
out=$2
mkdir -p "$out"

source "$(dirname "${BASH_SOURCE[0]}")/../xvfb.sh"
start_xvfb "$out/showcase-xvfb.log"

level="$out/showcase.txt"
printf '%s\n' \
  '################' \
  '#@.*+O.t.b.x.k.#' \
  '#------%%%-----#' \
  '#.a..g..m..r..s#' \
  '#..............#' \
  '#..A...G...M...#' \
  '#-------------&#' \
  '################' >"$level"

for zoom in 1 0.25; do
  data="$out/showcase-data-$zoom"
  rm -rf "$data" && mkdir -p "$data"
  printf '{"option_Zoom": {"f": %s}}\n' "$zoom" >"$data/prefs.json"
  shot="$out/showcase_zoom_$zoom.png"
  rm -f "$shot"
  # About four seconds of frames: the hero is invisible for 2 s and grows for 1 s.
  "$exe" --level "$level" --seed 3 --data-dir "$data" --screenshot "$shot" --frames 240 \
    >"$out/showcase-$zoom.log" 2>&1 || { cat "$out/showcase-$zoom.log"; exit 1; }
  [ -s "$shot" ] || { echo "no screenshot written at zoom $zoom"; exit 1; }
  if grep -q '\[error\]' "$out/showcase-$zoom.log"; then
    echo "errors logged at zoom $zoom:"; grep '\[error\]' "$out/showcase-$zoom.log"; exit 1
  fi
  echo "zoom $zoom: $shot"
done
