#!/usr/bin/env bash
# Runs a window test program on an Xvfb of its own (xvfb.sh), so that tests run side by side
# never share a display. Listing a GoogleTest program's tests needs no display.
# usage: on_display.sh PROGRAM [ARGS...]
for arg in "$@"; do
  [ "$arg" = --gtest_list_tests ] && exec "$@"
done
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
start_xvfb || exit 1
"$@"
