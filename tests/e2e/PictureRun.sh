#!/usr/bin/env bash
# Pictures in the real program: a photo opened from its folder (its neighbours follow),
# fitted, zoomed in and out, dragged, its fit modes cycled and dragged at actual size;
# paged to the next pictures (JPEG, PNG, BMP, GIF), turned both ways, and played as a
# slide show that advances and stops; then a CBZ archive and a UMD comic paged through.
# Screenshots of each step stay in the scratch folder; the history file says where each
# book was left.
set -euo pipefail
source "$E2E_SOURCE/E2eSupport.bash"
e2e_begin
"$E2E_PICTURE_FIXTURES" card

# Picture keys: 3 cycles the fit modes (by default), 4 and 5 zoom in and out, 6 and 7
# turn the picture left and right, 8 starts and stops the slide show, 9 ends the program.
{ printf '\xff\xfe'; printf '[PicKeyboard]\r\nKey_4=139\r\nKey_5=140\r\nKey_6=141\r\nKey_7=142\r\nKey_8=122\r\nKey_9=116\r\n\r\n[PicSlideSetting]\r\nWaitTime=2\r\n' |
    iconv -f UTF-8 -t UTF-16LE; } > PagewrightSet.ini
cp PagewrightSet.ini keys.ini
run() {  # book (none: the last one read), script, name
  cp keys.ini PagewrightSet.ini
  printf '%s\n' "$2" > "$3.txt"
  QUILLMERE_SCRIPT="$3.txt" timeout 120 "$QUILLMERE_BIN" ${1:+"$1"}
}
differ() { ! cmp -s "$1" "$2" || { echo "$1 and $2 show the same screen"; return 1; }; }
history() { iconv -f UTF-16LE -t UTF-8 PagewrightHis.ini | tr -d '\r'; }

# The photo fitted, zoomed in, dragged, zoomed back out; its fit modes one after another.
run '\Storage Card\photos\1 meadow.jpg' "shot photo-fitted.png
key 4
key 4
key 4
key 4
key 4
shot photo-zoomed.png
drag 120 200 40 260 300
shot photo-dragged.png
key 5
key 5
key 5
key 5
key 5
shot photo-zoomed-out.png
key 3
shot photo-fit-1.png
key 3
shot photo-fit-2.png
key 3
shot photo-fit-3.png
drag 200 150 40 150 300
shot photo-actual-dragged.png
key 9" photo
differ photo-fitted.png photo-zoomed.png
differ photo-zoomed.png photo-dragged.png
differ photo-dragged.png photo-zoomed-out.png
differ photo-fit-1.png photo-fit-2.png
differ photo-fit-2.png photo-fit-3.png
differ photo-fit-3.png photo-actual-dragged.png
history | grep -q '1 meadow.jpg'

# The next pictures of the folder, each in its own format; the BMP turned both ways.
# Screens compared for sameness are full screen, where no clock shows.
rm -f PagewrightHis.ini
run '\Storage Card\photos\1 meadow.jpg' "key DOWN
shot next-png.png
key RETURN
key DOWN
shot next-bmp.png
key 6
shot bmp-left.png
key 7
shot bmp-back.png
key 7
shot bmp-right.png
key DOWN
shot next-gif.png
key 9" next
differ next-png.png next-bmp.png
# A turn either way lays the screen on its side; a turn back stands it up as it was.
[ "$(png_size bmp-left.png)" = "320x240" ] && [ "$(png_size bmp-right.png)" = "320x240" ]
cmp -s next-bmp.png bmp-back.png || { echo "turned back, the picture is not as it was"; exit 1; }
differ next-bmp.png next-gif.png
history | grep -q '4 rings.gif'

# The slide show, started from its toolbar button, advances by itself every two seconds
# and stops on the key.
rm -f PagewrightHis.ini
run '\Storage Card\photos\1 meadow.jpg' "shot slide-start.png
tap 72 305
wait 2500
shot slide-1.png
wait 2000
shot slide-2.png
key 8
shot slide-stopped.png
wait 5000
shot slide-still.png
key 9" slide
differ slide-start.png slide-1.png
differ slide-1.png slide-2.png
cmp -s slide-stopped.png slide-still.png || { echo "the slide show went on after it was stopped"; exit 1; }
history | grep -qx "LastReadFile=.*3 bands.bmp"  # stopped on the third picture

# A CBZ archive paged through; a new start with no book goes on where it was left.
rm -f PagewrightHis.ini
run '\Storage Card\comics\volume.cbz' "shot cbz-1.png
key DOWN
shot cbz-2.png
key DOWN
shot cbz-3.png
key RETURN
shot cbz-3-full.png
key 9" cbz
differ cbz-1.png cbz-2.png
differ cbz-2.png cbz-3.png
history | grep -qx 'LastReadFile=\\Storage Card\\comics\\volume.cbz|03.png'
run '' "key RETURN
shot cbz-again.png
key 9" cbz-again
cmp -s cbz-3-full.png cbz-again.png || { echo "the archive did not open where it was left"; exit 1; }

# A UMD comic paged forward and back, full screen.
run '\Storage Card\comics\strip.umd' "key RETURN
shot umd-1.png
key DOWN
shot umd-2.png
key DOWN
shot umd-3.png
key UP
shot umd-back.png
key 9" umd
differ umd-1.png umd-2.png
differ umd-2.png umd-3.png
cmp -s umd-2.png umd-back.png || { echo "the comic did not come back to its second page"; exit 1; }
history | grep -q '^\[\\Storage Card\\comics\\strip.umd|'
echo "pictures ok"
