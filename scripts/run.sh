#!/usr/bin/env bash
# Builds the reader when needed and runs it on the book given; with no book, on the
# user guide installed beside the program, so that a first run shows a real book.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/setup.sh"
dir="$top/build/release"
[ -f "$dir/build.ninja" ] || cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target quillmere >/dev/null
program="$dir/src/app/quillmere"
if [ $# -eq 0 ]; then set -- "$(dirname "$program")/Help/Help.txt"; fi
exec "$program" "$@"
