#!/usr/bin/env bash
# The harness records the frames the screen shows: numbered PNG files from the screen
# as the recording found it to the last new picture before "frames off", and nothing after.
set -euo pipefail
source "$E2E_SOURCE/E2eSupport.bash"
e2e_begin
cat > script.txt <<'SCRIPT'
wait 500
frames frames
rotate
wait 500
frames off
rotate
wait 500
SCRIPT
QUILLMERE_SCRIPT=script.txt timeout 60 "$QUILLMERE_BIN"

png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3*256+$4, $7*256+$8 }'; }
[ "$(head -c 8 frames/00001.png | od -An -tx1 | tr -d ' ')" = "89504e470d0a1a0a" ]
[ "$(png_size frames/00001.png)" = "240x320" ]
last="$(ls frames/*.png | sort | tail -n 1)"
[ "$(png_size "$last")" = "320x240" ]  # turned, and not turned back: the recording was off
[ -z "$(ls frames | grep -v '^[0-9]\{5\}\.png$')" ]
echo "frame recording ok"
