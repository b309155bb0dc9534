#!/usr/bin/env bash
# The real program at 480x640, set up through its settings pages: on the font page a
# bigger size, a red text colour, the "豆沙绿" background and another family, saved as
# the theme "夜读"; the "左" key made the next page; the next page's transition made
# "翻转"; all of it stored. After a restart the settings are back, quick settings change
# the size, and choosing the theme in quick settings loads it again. The screenshots stay
# in $E2E_OUT to be looked at.
set -euo pipefail
source "$E2E_SOURCE/E2eSupport.bash"
e2e_begin 480x640
make_gbk_book "$out/book.txt" 30

run_script() {  # script text; the book is always the argument
  printf '%s\n' "$1" > script.txt
  QUILLMERE_SCRIPT=script.txt timeout 120 "$QUILLMERE_BIN" "$out/book.txt"
}
keys() {  # key, count: that many presses, one a line
  local i
  for i in $(seq 1 "$2"); do printf 'key %s\n' "$1"; done
}

run_script "wait 10
shot reading-before.png
key LEFT
wait 300
command 22783
wait 300
shot text-hub.png
command 21002
wait 300
shot font-page.png
key DOWN
$(keys RIGHT 6)
command 1022
wait 300
command 98
wait 300
shot colour-editor-background.png
command 1
wait 300
command 1020
wait 300
$(keys RIGHT 150)
wait 300
shot colour-editor-font.png
command 1
wait 300
command 1011
wait 300
key DOWN
key DOWN
key RETURN
wait 300
shot font-list.png
command 1
wait 300
shot font-page-edited.png
command 32774
wait 300
key DOWN
key RETURN
wait 300
text 夜读
wait 300
shot theme-name.png
command 1
wait 300
command 1
wait 300
command 22774
wait 300
command 37
wait 300
command 130
wait 300
shot function-list.png
command 6
wait 300
shot key-page.png
command 1
wait 300
command 1
wait 300
command 22782
wait 300
command 21001
wait 300
command 103
wait 300
command 1245
wait 300
shot effect-editor.png
command 1
wait 300
shot transitions-page.png
command 1
wait 300
command 5
wait 300
shot reading-after.png
key LEFT
wait 300
shot next-page-by-left.png
command 116
wait 10"

# What the pages stored.
[ "$(setting SysLayout Font_Size)" = 22 ] || { echo "font size not stored: $(setting SysLayout Font_Size)"; exit 1; }
[ "$(setting SysLayout Bkg_Color)" = $((204 + 256 * 232 + 65536 * 207)) ] || { echo "background not 豆沙绿"; exit 1; }
[ "$(setting SysLayout Font_Color)" = $((64 + 150 + 256 * 64 + 65536 * 64)) ] || { echo "font colour: $(setting SysLayout Font_Color)"; exit 1; }
[ -n "$(setting SysLayout Font_Name)" ] || { echo "no family chosen"; exit 1; }
[ "$(setting TextKeyboard Key_Left)" = 130 ] || { echo "key not stored"; exit 1; }
[ "$(setting MMSetting TxtNextPageFX_Type)" = 11 ] || { echo "transition not stored"; exit 1; }
[ -f "Themes/夜读/Theme.qmt" ] || { echo "the theme was not saved"; exit 1; }
! cmp -s reading-before.png reading-after.png || { echo "the page looks as before"; exit 1; }
! cmp -s reading-after.png next-page-by-left.png || { echo "the left key did not turn the page"; exit 1; }
cp reading-after.png styled.png

# A restart: the settings are back; quick settings change the size, then the theme is
# chosen in quick settings and loaded.
run_script "wait 10
shot restarted.png
command 117
wait 300
shot quick-settings.png
$(keys RIGHT 1)
wait 300
key DOWN
$(keys LEFT 8)
wait 300
shot quick-size.png
key UP
$(keys RIGHT 3)
wait 300
key DOWN
key RIGHT
wait 300
shot quick-theme.png
command 1
wait 300
shot theme-loaded.png
command 116
wait 10"
[ "$(setting SysLayout Font_Size)" = 22 ] || { echo "the theme's size did not come back: $(setting SysLayout Font_Size)"; exit 1; }
! cmp -s restarted.png quick-size.png || { echo "quick settings did not change the page"; exit 1; }
echo "settings and theme run ok"
