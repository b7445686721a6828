#!/usr/bin/env bash
# Shared set-up of play.sh and test.sh: installs the Debian packages the build needs when
# they are missing (as root, or through sudo), then configures and builds a tree.
# Usage: source scripts/setup.sh; tg_install_packages; [tg_use_ccache;] tg_build <dir> [cmake args...]

TG_PACKAGES=(build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core zlib1g-dev)

tg_install_packages() {
  local missing=()
  for p in "$@" "${TG_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
      echo "missing packages (${missing[*]}) and no root rights to install them" >&2; return 1; fi
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# tg_use_ccache: later tg_build trees compile through ccache when it is installed, its cache
# outside the clone (TG_CCACHE_DIR, or /var/cache/tumblegrot-ccache as root and
# ~/.cache/tumblegrot-ccache otherwise; TG_CCACHE_DIR=off: no cache). Paths inside the clone
# are hashed relative to it, so another clone of the same code finds the same entries. Leaves
# the CMake flags in TG_CCACHE_ARGS.
TG_CCACHE_ARGS=()
tg_use_ccache() {
  local dir=${TG_CCACHE_DIR:-}
  if [ "$dir" = off ] || ! command -v ccache >/dev/null 2>&1; then
    TG_CCACHE_ARGS=(-DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER=)
    return 0
  fi
  if [ -z "$dir" ]; then
    if [ "$(id -u)" -eq 0 ]; then dir=/var/cache/tumblegrot-ccache; else dir=${XDG_CACHE_HOME:-$HOME/.cache}/tumblegrot-ccache; fi
  fi
  mkdir -p "$dir"
  export CCACHE_DIR=$dir CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS=pch_defines,time_macros CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
  TG_CCACHE_ARGS=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
}

tg_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" "${TG_CCACHE_ARGS[@]}"
  cmake --build "$dir" -j "$(nproc)"
}
