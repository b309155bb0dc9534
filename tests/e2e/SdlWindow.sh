#!/usr/bin/env bash
# With a display, the program opens its window through SDL and reads a book in it: the
# page with both bars, a page turned by a key.
set -euo pipefail
# A display of its own when one can be made: on a display shared with other tests running
# at the same time, another window could take the keyboard focus from the reader.
own_display=()
if command -v xvfb-run > /dev/null; then
  own_display=(xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp")
elif [ -z "${DISPLAY:-}" ]; then
  echo "no display: nothing to check"; exit 0
fi
source "$E2E_SOURCE/E2eSupport.bash"
e2e_begin 480x640
export QUILLMERE_BACKEND=sdl SDL_AUDIODRIVER=dummy
make_gbk_book "$out/book.txt" 20
printf 'wait 300\nshot first.png\nkey DOWN\nwait 300\nwindows w.txt\nshot s.png\n' > script.txt
QUILLMERE_SCRIPT=script.txt timeout 60 "${own_display[@]}" "$QUILLMERE_BIN" "$out/book.txt"
grep -q '^CReaderMainDlg "Dialog" "Quillmere" id=0 (0,0)-(480,640) visible' w.txt
grep -q '^  CCaptionbar "AfxWnd" "" id=1102 (0,0)-(480,38) visible$' w.txt
grep -q '^  CColorToolbar "AfxWnd" "" id=1101 (0,582)-(480,640) visible$' w.txt
[ "$(png_size s.png)" = "480x640" ]
! cmp -s first.png s.png || { echo "the key turned no page"; exit 1; }
echo "window opened and read"
