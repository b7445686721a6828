#!/usr/bin/env bash
# Installs what is missing, builds the game into build/ and starts it. Extra arguments go to
# the game (for example --level assets/LevelsPacks/first_steps/01_first_steps.txt or
# --window 1600x900).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
tg_install_packages
tg_build build -DCMAKE_BUILD_TYPE=Release
exec ./build/tumblegrot "$@"
