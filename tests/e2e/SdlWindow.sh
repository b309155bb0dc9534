#!/usr/bin/env bash
# With a display, the program opens its window through SDL and the same script runs.
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then echo "no display: nothing to check"; exit 0; fi
out="$E2E_OUT"
rm -rf "$out" && mkdir -p "$out/run" && chmod 700 "$out/run"
export XDG_RUNTIME_DIR="$out/run" QUILLMERE_BACKEND=sdl QUILLMERE_HOME="$out" SDL_AUDIODRIVER=dummy
cd "$out"
printf 'wait 300\nkey DOWN\nwindows w.txt\nshot s.png\n' > script.txt
QUILLMERE_SCRIPT=script.txt timeout 60 "$QUILLMERE_BIN"
grep -q '^CReaderMainDlg "Dialog" "Quillmere" id=0 (0,0)-(480,640) visible' w.txt
[ -s s.png ]
echo "window opened"
