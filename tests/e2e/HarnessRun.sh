#!/usr/bin/env bash
# The headless harness plays a script: screenshots, the window tree, keys, a rotation,
# and the run ends when the script does.
set -euo pipefail
source "$E2E_SOURCE/E2eSupport.bash"
e2e_begin
cat > script.txt <<'SCRIPT'
# start, look, turn, look again
shot first.png
windows first.txt
key DOWN
tap 120 160
wait 10000
rotate
shot turned.png
windows turned.txt
SCRIPT
QUILLMERE_SCRIPT=script.txt timeout 60 "$QUILLMERE_BIN"

png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3*256+$4, $7*256+$8 }'; }
[ "$(head -c 8 first.png | od -An -tx1 | tr -d ' ')" = "89504e470d0a1a0a" ]
[ "$(png_size first.png)" = "240x320" ]
[ "$(png_size turned.png)" = "320x240" ]
grep -q '^CReaderMainDlg "Dialog" "Quillmere" id=0 (0,0)-(240,320) visible foreground active focus$' first.txt
grep -q '^- "HHTaskBar" "" id=0 (0,0)-(240,26) hidden$' first.txt
grep -q '^CReaderMainDlg "Dialog" "Quillmere" id=0 (0,0)-(320,240) visible' turned.txt
echo "harness run ok"
