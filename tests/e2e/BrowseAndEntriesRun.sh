#!/usr/bin/env bash
# The real program on a 480x640 screen, started without a book: the file browser (key 2,
# function 123) opens a TXT book from the memory card, then, reopened on that book, a ZIP
# of two books; the archive entry list (function 113, on key 4 here) moves to its second
# entry. The screenshots stay in $E2E_OUT to be looked at.
set -euo pipefail
source "$E2E_SOURCE/E2eSupport.bash"
e2e_begin 480x640
make_gbk_book "$out/card/book.txt" 5
mkdir -p "$out/zip"
printf '第一卷　山中\r\n　　这是第一卷的正文。\r\n' | iconv -f UTF-8 -t GBK > "$out/zip/ch1.txt"
printf '第二卷　海上\r\n　　这是第二卷的正文，与第一卷不同。\r\n' | iconv -f UTF-8 -t GBK > "$out/zip/ch2.txt"
(cd "$out/zip" && zip -q "$out/card/books.zip" ch1.txt ch2.txt)
printf '[TextKeyboard]\r\nKey_4=113\r\n' > PagewrightSet.ini

cat > script.txt <<'SCRIPT'
wait 10
shot start.png
key 2
wait 10
shot browser.png
windows browser.txt
key DOWN
wait 10
shot browser-down.png
key RETURN
wait 10
shot book.png
key 2
wait 10
shot browser-again.png
key DOWN
key RETURN
wait 10
shot zip.png
key 4
wait 10
shot entries.png
windows entries.txt
key DOWN
key RETURN
wait 10
shot entry2.png
command 116
SCRIPT
QUILLMERE_SCRIPT=script.txt timeout 60 "$QUILLMERE_BIN"

[ "$(png_size browser.png)" = "480x640" ]
grep -q '^CQMFCFileDlg .* visible foreground active' browser.txt || { echo "no file browser"; exit 1; }
grep -q '^CQMFCInnerFileDlg .* visible foreground active' entries.txt || { echo "no entry list"; exit 1; }
! cmp -s start.png browser.png || { echo "key 2 showed no browser"; exit 1; }
! cmp -s browser.png browser-down.png || { echo "the selection did not move"; exit 1; }
! cmp -s browser-again.png browser.png || { echo "the reopened browser does not show the book chosen"; exit 1; }
! cmp -s book.png zip.png || { echo "the zip did not open"; exit 1; }
! cmp -s zip.png entries.png || { echo "key 4 showed no entry list"; exit 1; }
! cmp -s zip.png entry2.png || { echo "the second entry did not open"; exit 1; }
history="$(iconv -f UTF-16LE -t UTF-8 PagewrightHis.ini | tr -d '\r')"
grep -qF '[\Storage Card\book.txt]' <<<"$history" || { echo "book.txt is not in the history"; exit 1; }
grep -qF '[\Storage Card\books.zip|ch2.txt]' <<<"$history" || { echo "the zip's second entry is not in the history"; exit 1; }
echo "browse and entries run ok"
