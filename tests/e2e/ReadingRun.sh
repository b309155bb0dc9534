#!/usr/bin/env bash
# The real program reads a Chinese TXT book: the first page under its bars, a page down
# and back up to the same page, full screen, the exit, and a new start on the same page;
# a turned screen; night; vertical text. The screenshots stay in $E2E_OUT to be looked at.
set -euo pipefail
source "$E2E_SOURCE/E2eSupport.bash"
e2e_begin
make_gbk_book "$out/book.txt" 40

run_script() {  # script text; the book is always the argument
  printf '%s\n' "$1" > script.txt
  QUILLMERE_SCRIPT=script.txt timeout 60 "$QUILLMERE_BIN" "$out/book.txt"
}

# Reading, full screen, then function 116 (exit) two pages on.
run_script 'wait 10
shot first.png
windows first.txt
key DOWN
wait 10
shot down.png
key UP
wait 10
shot up.png
key RETURN
wait 10
shot full.png
windows full.txt
key RETURN
wait 10
key DOWN
key DOWN
wait 10
shot before-exit.png
command 116
wait 10
shot never.png'

[ "$(png_size first.png)" = "240x320" ]
cmp -s first.png up.png || { echo "page up did not come back to the first page"; exit 1; }
! cmp -s first.png down.png || { echo "page down showed the same page"; exit 1; }
! cmp -s first.png full.png
[ ! -e never.png ] || { echo "the program went on after exit"; exit 1; }
grep -q '^CReaderMainDlg "Dialog" "Quillmere" id=0 (0,0)-(240,320) visible foreground active focus$' first.txt
grep -q '^  CCaptionbar "AfxWnd" "" id=1102 (0,0)-(240,19) visible$' first.txt
grep -q '^  CColorToolbar "AfxWnd" "" id=1101 (0,291)-(240,320) visible$' first.txt
grep -q '^  CCaptionbar .* hidden$' full.txt
grep -q '^  CColorToolbar .* hidden$' full.txt
expect_utf16_ini PagewrightSet.ini
expect_utf16_ini PagewrightHis.ini
saved_position "$out/book.txt" > pos-exit.txt
[ "$(cat pos-exit.txt)" -gt 0 ]

# A new start opens the book where the exit left it.
run_script 'wait 10
shot again.png'
cmp -s before-exit.png again.png || { echo "the new start is not on the page left"; exit 1; }

# Started with no book, it reopens the last one read, on the same page.
printf 'wait 10\nshot last-read.png\n' > script.txt
QUILLMERE_SCRIPT=script.txt timeout 60 "$QUILLMERE_BIN"
cmp -s again.png last-read.png || { echo "the last book read was not reopened"; exit 1; }

# The screen turned a quarter: the page is laid out again for it.
run_script 'rotate
wait 10
shot rotated.png
windows rotated.txt'
[ "$(png_size rotated.png)" = "320x240" ]
grep -q '^  CColorToolbar "AfxWnd" "" id=1101 (0,211)-(320,240) visible$' rotated.txt

# Night: the caption bar's right end offers day or night; the second row is night.
run_script 'wait 10
shot day.png
tap 230 8
wait 10
shot day-night-menu.png
key DOWN
key RETURN
wait 10
shot night.png'
! cmp -s day.png day-night-menu.png || { echo "no day or night menu"; exit 1; }
! cmp -s day.png night.png || { echo "night looks like day"; exit 1; }

# Vertical text: ScreenMode 3 (a settings file in the ANSI code page is read as well).
printf '[GlobSetting]\r\nScreenMode=3\r\n' > PagewrightSet.ini
run_script 'wait 10
shot vertical.png'
! cmp -s again.png vertical.png
echo "reading run ok"
