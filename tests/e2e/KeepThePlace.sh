#!/usr/bin/env bash
# The place read survives whatever ends the program: another program coming to the
# front then a killed process, the auto-save then a killed process, and the window
# closed. Each time the settings and history files stay whole and the next start opens
# the page that was saved.
set -euo pipefail
source "$E2E_SOURCE/E2eSupport.bash"
e2e_begin
make_gbk_book "$out/book.txt" 40
pids=()
trap 'for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done' EXIT

# Runs the script until it writes ready.txt, then kills the process outright.
run_and_kill() {
  rm -f ready.txt
  printf '%s\nwindows ready.txt\nidle 30000\n' "$1" > script.txt
  QUILLMERE_SCRIPT=script.txt "$QUILLMERE_BIN" "$out/book.txt" & local pid=$!
  pids+=("$pid")
  wait_for ready.txt 20
  kill -KILL "$pid"
  wait "$pid" || true
}

# Opens the book again and shows its first screen.
shot_of_next_start() {
  printf 'wait 10\nshot %s\n' "$1" > script.txt
  QUILLMERE_SCRIPT=script.txt timeout 60 "$QUILLMERE_BIN" "$out/book.txt"
}

# 1. Another program in front saves at once; the kill afterwards loses nothing.
run_and_kill 'key DOWN
key DOWN
key DOWN
wait 10
shot read.png
focus out
wait 10'
expect_utf16_ini PagewrightSet.ini
expect_utf16_ini PagewrightHis.ini
shot_of_next_start after-focus.png
cmp -s read.png after-focus.png || { echo "the place saved on focus loss was not kept"; exit 1; }

# 2. With auto-save every minute, the minute timer saves while reading goes on.
printf '[GlobSetting]\r\nAutoSaveSeconds=1\r\n' > PagewrightSet.ini
run_and_kill 'key DOWN
key DOWN
wait 10
shot autosaved.png
wait 130000'
expect_utf16_ini PagewrightHis.ini
shot_of_next_start after-autosave.png
cmp -s autosaved.png after-autosave.png || { echo "the auto-saved place was not kept"; exit 1; }

# 3. The window closed (the harness closes it when the script ends) saves too.
printf 'key DOWN\nwait 10\nshot closed.png\n' > script.txt
QUILLMERE_SCRIPT=script.txt timeout 60 "$QUILLMERE_BIN" "$out/book.txt"
expect_utf16_ini PagewrightSet.ini
expect_utf16_ini PagewrightHis.ini
shot_of_next_start after-close.png
cmp -s closed.png after-close.png || { echo "the place at closing was not kept"; exit 1; }
echo "the place read was kept each time"
