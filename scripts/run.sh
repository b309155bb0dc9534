#!/usr/bin/env bash
# Builds the reader when needed and runs it on the book given (or on nothing).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/setup.sh"
dir="$top/build/release"
[ -f "$dir/build.ninja" ] || cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target quillmere >/dev/null
exec "$dir/src/app/quillmere" "$@"
