#!/usr/bin/env bash
# Builds and runs every test: the whole suite in a normal build and again in an
# AddressSanitizer + UndefinedBehaviorSanitizer build, then each fuzz target briefly.
# Any failing test or sanitizer report fails the run.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
scripts/setup.sh

jobs="${QM_JOBS:-$(nproc)}"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
# Tests that open a real window get a virtual display when there is none.
wrap=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  wrap=(xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp")
fi

suite() {
  local dir="$1"; shift
  echo "== $dir"
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  "${wrap[@]}" ctest --test-dir "$dir" -j "$jobs" --output-on-failure
}

suite build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
suite build/asan -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_BENCH=OFF
if [ -n "$(ls fuzz/*Fuzz.cpp 2>/dev/null)" ]; then
  CC=clang CXX=clang++ suite build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_FUZZ=ON -DQM_TESTS=OFF -DQM_BENCH=OFF
fi
