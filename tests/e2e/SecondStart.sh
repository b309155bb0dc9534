#!/usr/bin/env bash
# A second start finds the first by its caption, raises it and exits; after the first
# is killed outright, a new start runs normally.
set -euo pipefail
source "$E2E_SOURCE/E2eSupport.bash"
e2e_begin 480x640
pids=()
trap 'for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done' EXIT

printf 'focus out\nwindows before.txt\nidle 5000\nwindows after.txt\n' > first.txt
QUILLMERE_SCRIPT=first.txt "$QUILLMERE_BIN" & first=$!
pids+=("$first")
wait_for before.txt 20
grep -q '"Quillmere" .* visible$' before.txt   # in the background: no marks

start=$(date +%s)
printf 'windows second-tree.txt\n' > second.txt
QUILLMERE_SCRIPT=second.txt timeout 30 "$QUILLMERE_BIN"
[ ! -e second-tree.txt ]  # it never ran a loop of its own
[ $(( $(date +%s) - start )) -lt 5 ]
wait "$first"
grep -q '^CReaderMainDlg "Dialog" "Quillmere" .* visible foreground active focus$' after.txt

printf 'windows up.txt\nidle 30000\n' > long.txt
QUILLMERE_SCRIPT=long.txt "$QUILLMERE_BIN" & held=$!
pids+=("$held")
wait_for up.txt 20
kill -KILL "$held"
wait "$held" || true
printf 'windows third.txt\n' > third.txt
QUILLMERE_SCRIPT=third.txt timeout 30 "$QUILLMERE_BIN"
grep -q '"Quillmere" .* foreground active focus$' third.txt
echo "second start raised the first; a killed first locks nobody out"
