#!/usr/bin/env bash
# A malformed script line stops the run before it starts, naming the line.
set -uo pipefail
out="$E2E_OUT"
rm -rf "$out" && mkdir -p "$out/run" && chmod 700 "$out/run"
export XDG_RUNTIME_DIR="$out/run" QUILLMERE_BACKEND=headless QUILLMERE_HOME="$out"
printf 'windows %s/w.txt\nwait 10\ntap 1\n' "$out" > "$out/bad.txt"
QUILLMERE_SCRIPT="$out/bad.txt" timeout 30 "$QUILLMERE_BIN" 2> "$out/err.txt"
status=$?
cat "$out/err.txt"
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || { echo "expected a failure, got $status"; exit 1; }
grep -q 'line 3: tap takes 2 arguments' "$out/err.txt" || exit 1
[ ! -e "$out/w.txt" ] || { echo "the run should not have started"; exit 1; }
QUILLMERE_SCRIPT="$out/missing.txt" timeout 30 "$QUILLMERE_BIN" 2> /dev/null && { echo "a missing script must fail"; exit 1; }
echo "malformed script refused"
