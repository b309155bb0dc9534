#!/usr/bin/env bash
# Text in motion in the real program: a book auto-scrolls by pixels, lines, pages and
# endlessly; drags fling it both ways; the pen held on links keeps turning pages; on a
# CHM page a picture link shows its picture, turned and closed, and a link is followed;
# the end of a book leads to the next one; and the program ends while a fling runs.
# Screenshots of each stay in the scratch folder.
set -euo pipefail
source "$E2E_SOURCE/E2eSupport.bash"
e2e_begin 480x640

# A GBK novel of short paragraphs, each numbered so that pages differ.
novel() {
  awk -v paragraphs="$2" 'BEGIN {
    n = split("的 一 是 不 了 人 我 在 有 他 中 大 上 到 你 地 出 道 也 年 得 就 那 要 下 以 生 自 去 之 家 可 她 里 小 心 多 天 而 能 好 都 然 日 起 成 事 只 作 想 看 文 手", pool, " ")
    for (p = 1; p <= paragraphs; p++) {
      line = "　　第" p "段："
      for (i = 0; i < 40 + (p * 7) % 50; i++) line = line pool[(p * 13 + i * 7) % n + 1]
      printf "%s。\r\n", line
    }
  }' | iconv -f UTF-8 -t GBK > "$1"
}
novel card/a.txt 400
novel card/b1.txt 6
novel card/b2.txt 30
# Paragraphs that are all links.
{
  printf '<html><body>\n'
  for i in $(seq 1 120); do printf '<p><a href="other.html">link %d: the pen held here turns pages</a></p>\n' "$i"; done
  printf '</body></html>\n'
} > card/links.html

# The settings file: Space runs auto-scroll (122), 9 ends the program (116).
settings() {
  { printf '\xff\xfe'; printf '[TextKeyboard]\r\nKey_Space=122\r\nKey_9=116\r\n\r\n[TxtSetting]\r\n%s\r\n' "$1" |
      iconv -f UTF-8 -t UTF-16LE; } > PagewrightSet.ini
}
run() {  # book, script, name
  printf '%s\n' "$2" > "$3.txt"
  QUILLMERE_SCRIPT="$3.txt" timeout 120 "$QUILLMERE_BIN" "$1"
}
differ() { ! cmp -s "$1" "$2"; }
history() { iconv -f UTF-16LE -t UTF-8 PagewrightHis.ini | tr -d '\r'; }

# Each mode: shown, scrolled a while, stopped; a page down after the stop goes on.
for mode in "1 1 3 pixel 3000" "2 1 0 line 1000" "3 2 0 page 350" "4 1 3 endless 2000"; do
  set -- $mode
  rm -f PagewrightHis.ini
  settings "ScrollMode=$1"$'\r\n'"ScrollWaitTime=$2"$'\r\n'"ScrollSpeed=$3"
  run card/a.txt "shot $4-start.png
key SPACE
wait $5
shot $4.png
key SPACE
shot $4-stopped.png
key DOWN
shot $4-next.png" "$4"
  differ "$4-start.png" "$4.png"
  differ "$4.png" "$4-next.png"
done
cmp -s line-stopped.png line.png  # a line stops where it is

# Flung up and down; then a fling that the program's end interrupts.
rm -f PagewrightHis.ini
settings "AutoNextFile=0"
run card/a.txt "shot fling-start.png
drag 240 560 240 300 60
shot fling.png
drag 240 200 240 420 60
shot fling-back.png
drag 240 560 240 300 60
key 9
shot never.png" fling
differ fling-start.png fling.png
differ fling.png fling-back.png
[ ! -e never.png ]
history | grep -q 'a.txt'

# The pen held on links in the bottom third keeps turning pages.
rm -f PagewrightHis.ini
run card/links.html "shot links.png
down 240 560
wait 1500
up 240 560
shot links-held.png" links
differ links.png links-held.png
history | grep -q 'links.html'

# On a CHM page (where links lead to pages): a tap on a picture link shows the picture,
# Left turns it, Enter closes it; a tap on a link follows it.
cp "$QM_TEST_DATA_DIR/books/chm/book.chm" card/
rm -f PagewrightHis.ini
run '\Storage Card\book.chm|/a/b.htm' "shot picture-page.png
tap 70 91
shot preview.png
key LEFT
shot preview-turned.png
key RETURN
shot preview-closed.png
windows preview-closed.txt
tap 44 71
shot followed.png" chm
differ picture-page.png preview.png
differ preview.png preview-turned.png
differ preview-turned.png preview-closed.png
[ "$(grep -c '^[A-Za-z]' preview-closed.txt)" -eq 1 ]  # the main window alone
differ preview-closed.png followed.png
history | grep -q 'book.chm|/c.htm'

# At the end of a book the next one of the folder follows.
rm -f PagewrightHis.ini
settings "AutoNextFile=1"
run card/b1.txt "key DOWN
key DOWN
key DOWN
shot next-book.png" next
history | grep -q 'b2.txt'
echo "text in motion ok"
