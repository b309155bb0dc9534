#!/usr/bin/env bash
# The real program moves through a Chinese book with its pages: bookmarks added and
# listed, chapters generated from the headings and one of them opened, a jump by
# percentage on the progress panel, typed Chinese searched from the search bar and
# stepped through, and the contents tree of a CHM file browsed to another topic. The
# screenshots stay in $E2E_OUT to be looked at.
set -euo pipefail
source "$E2E_SOURCE/E2eSupport.bash"
e2e_begin

# Twelve chapters "第N章 …" of paragraphs that name no chapter, "夜雨" in every chapter.
{
  printf '山居笔记\r\n\r\n'
  for c in $(seq 1 12); do
    printf '第%s章 山中夜雨\r\n' "$c"
    for p in 1 2 3 4 5 6 7 8; do
      printf '　　这是第%s回的第%s段。山中的夜来得很早，夜雨从屋檐上落下来，一滴一滴地敲着石阶。' "$c" "$p"
      printf '他把灯拨亮了一些，翻开那本旧书，书页已经发黄，边角也卷了起来。窗外的竹林在风里轻轻地响。\r\n'
    done
  done
} | iconv -f UTF-8 -t GBK > "$out/book.txt"
# The digit keys open the pages: 0 adds a bookmark, 4 bookmarks, 5 chapters, 6 progress.
printf '[TextKeyboard]\r\nKey_0=118\r\nKey_4=114\r\nKey_5=125\r\nKey_6=132\r\n' > PagewrightSet.ini

# A page that a command (not input) closes leaves the next keys to the window that had
# the focus: "idle" lets the program settle first.
run_script() {  # script text, book
  printf '%s\n' "$1" > script.txt
  QUILLMERE_SCRIPT=script.txt timeout 120 "$QUILLMERE_BIN" "$2"
}
history_text() { iconv -f UTF-16LE -t UTF-8 PagewrightHis.ini | tr -d '\r'; }

run_script 'wait 10
shot first.png
key DOWN
key 0
key DOWN
key DOWN
key 0
key 4
wait 10
shot bookmarks.png
command 1033
wait 10
shot bookmarks-added.png
command 1
idle 10
key 5
wait 10
shot chapters-empty.png
command 1039
wait 10
shot chapters-menu.png
key DOWN
key RETURN
wait 10
shot chapters-ask.png
key LEFT
key RETURN
wait 10
shot chapters.png
key DOWN
key DOWN
key DOWN
key DOWN
key DOWN
key DOWN
key RETURN
idle 10
shot chapter-menu.png
key RETURN
idle 10
shot chapter-6.png
key 6
wait 10
shot progress.png
key RIGHT
key RIGHT
key RIGHT
key RIGHT
key RIGHT
wait 10
shot progress-moved.png
command 1
idle 10
shot after-progress.png
command 115
wait 10
text 夜雨
wait 10
shot search-typed.png
key RETURN
wait 10
shot search-hit.png
key RETURN
wait 10
shot search-next.png
key ESCAPE
wait 10
shot after-search.png
command 116
wait 10' "$out/book.txt"

for f in first bookmarks bookmarks-added chapters-ask chapters chapter-6 progress progress-moved search-hit search-next; do
  [ -s "$f.png" ] || { echo "no $f.png"; exit 1; }
done
! cmp -s bookmarks.png bookmarks-added.png || { echo "adding a bookmark showed no new row"; exit 1; }
! cmp -s chapters-empty.png chapters.png || { echo "no chapters were generated"; exit 1; }
! cmp -s first.png chapter-6.png || { echo "opening a chapter did not move the book"; exit 1; }
! cmp -s progress.png progress-moved.png || { echo "the progress slider did not move the book"; exit 1; }
! cmp -s search-hit.png search-next.png || { echo "the next hit is the same page"; exit 1; }
history_text > history.txt
grep -q '^Bookmark_Count=3$' history.txt || { echo "the bookmarks were not written"; exit 1; }
grep -q '^Chapter_Count=12$' history.txt || { echo "the chapters were not kept"; exit 1; }
grep -q '^Chapter12_Content=第12章 山中夜雨' history.txt
[ "$(saved_position "$out/book.txt")" -gt 0 ]

# The contents of a CHM file: the tree opens at the page read; two rows up is the first
# topic, which Enter opens.
cp "$QM_TEST_DATA_DIR/books/chm/book.chm" "$out/help.chm"
run_script 'wait 10
shot chm-page.png
key 5
wait 10
shot chm-contents.png
key UP
key UP
key RETURN
wait 10
shot chm-intro.png
command 116
wait 10' "$out/help.chm"
! cmp -s chm-page.png chm-contents.png || { echo "no contents page"; exit 1; }
! cmp -s chm-page.png chm-intro.png || { echo "the topic was not opened"; exit 1; }
history_text | grep -q '^LastReadFile=.*help.chm|/intro.htm$' || { echo "the first topic is not the one read"; exit 1; }
echo "navigation pages run ok"
