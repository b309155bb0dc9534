#!/usr/bin/env bash
# The real program's main menu and the pages it opens: the menu from a reading page, a
# book reopened from the history at its place, the version history and the user guide
# from the "操 作" pop-up, and the about page. Every step that opens a page takes a
# screenshot (which also waits for the page to be up); they stay in $E2E_OUT.
set -euo pipefail
source "$E2E_SOURCE/E2eSupport.bash"
e2e_begin
program="$(dirname "$QUILLMERE_BIN")"
cp -r "$program/Help" "$program/Pagewright.dat" "$out/"
make_gbk_book "$out/book.txt" 20
make_gbk_book "$out/other.txt" 8

# The book the history file names as read last (a device path).
last_read() {
  iconv -f UTF-16LE -t UTF-8 PagewrightHis.ini | tr -d '\r' | sed -n 's/^LastReadFile=//p'
}

run_script() {  # script text, book
  printf '%s\n' "$1" > script.txt
  QUILLMERE_SCRIPT=script.txt timeout 60 "$QUILLMERE_BIN" "$2"
}

# A first book read two pages in and left: it is in the history.
run_script 'wait 10
key DOWN
key DOWN
wait 10
shot other-left.png
command 116' "$out/other.txt"
left="$(saved_position "$out/other.txt")"
[ "$left" -gt 0 ]

# Another book; the menu from its page (Left); "阅读历史"; the first row's pop-up;
# "加载阅读".
run_script 'wait 10
shot reading.png
key LEFT
wait 10
shot menu.png
windows menu.txt
key DOWN
key RETURN
wait 10
shot history.png
windows history.txt
key RETURN
wait 10
shot history-row-menu.png
key RETURN
wait 10
shot reopened.png
windows reopened.txt
command 116' "$out/book.txt"
grep -q '^CMainMenuDlg "Dialog" "" id=0 (0,0)-(240,320) visible foreground active$' menu.txt
grep -q '^  CScrollPanel "AfxWnd" "" id=2003 (0,[1-9][0-9]*)-(240,295) visible focus$' menu.txt
grep -q '^CReadHisDlg "Dialog" "" id=0 (0,0)-(240,320) visible foreground active$' history.txt
grep -q '^CReaderMainDlg "Dialog" "Quillmere" id=0 (0,0)-(240,320) visible foreground active' reopened.txt
! grep -q 'CMainMenuDlg\|CReadHisDlg\|CPopMenuWnd' reopened.txt
# The book reopened is the one read last, still at the place it was left.
[ "$(last_read)" = "$(printf '%s' "$out/other.txt" | tr '/' '\\')" ] || { echo "the history did not reopen the book"; exit 1; }
[ "$(saved_position "$out/other.txt")" = "$left" ]
! cmp -s reading.png reopened.png

# The version history and the user guide, from the menu's "操 作" pop-up (Right).
run_script 'wait 10
key LEFT
wait 10
shot menu-again.png
key RIGHT
wait 10
shot operations.png
windows operations.txt
key DOWN
key DOWN
key RETURN
wait 10
shot whats-new.png
key LEFT
wait 10
shot menu-3.png
key RIGHT
wait 10
shot operations-2.png
key UP
key UP
key RETURN
wait 10
shot user-guide.png
command 116' "$out/book.txt"
grep -q '^CPopMenuWnd "Dialog" "" id=0 .* visible foreground active focus$' operations.txt
[ -n "$(saved_position "$out/Help/WhatNew.txt")" ] || { echo "the version history did not open"; exit 1; }
[ -n "$(saved_position "$out/Help/Help.txt")" ] || { echo "the user guide did not open"; exit 1; }
! cmp -s whats-new.png user-guide.png
! cmp -s reading.png whats-new.png

# The about page over the menu ("关于Quill", the pop-up's second row); "返 回" (Left)
# goes back to the menu, and Left again to the book.
run_script 'wait 10
key LEFT
wait 10
shot menu-4.png
key RIGHT
wait 10
shot operations-3.png
key DOWN
key RETURN
wait 10
shot about.png
windows about.txt
key LEFT
wait 10
shot after-about.png
windows after-about.txt
key LEFT
wait 10
shot back-to-book.png
windows back-to-book.txt
command 116' "$out/book.txt"
grep -q '^CQMAboutDlg "Dialog" "" id=0 (0,0)-(240,320) visible foreground active$' about.txt
grep -q '^  CToolbarPanel "AfxWnd" "" id=2002 ' about.txt
grep -q '^CMainMenuDlg "Dialog" "" id=0 (0,0)-(240,320) visible foreground active$' after-about.txt
! grep -q 'CQMAboutDlg' after-about.txt
! grep -q 'CMainMenuDlg' back-to-book.txt
