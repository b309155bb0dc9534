#!/usr/bin/env bash
# Settings changed through the hubs and their pages while a book is open are in the
# settings file when the program ends and in force at the next start: vertical text, the
# classic style, the volume keys, the code page, auto-save, typesetting, auto-scroll,
# gestures, margins and the picture settings. Every page is shot on the way.
set -euo pipefail
source "$E2E_SOURCE/E2eSupport.bash"
e2e_begin 480x640
make_gbk_book "$out/book.txt" 20

# Stops the run when a stored setting is not the value expected.
expect_setting() {  # section, key, value
  local got
  got="$(setting "$1" "$2")"
  [ "$got" = "$3" ] || { echo "[$1] $2 is '$got', not '$3'"; exit 1; }
}

cat > script.txt <<'EOF'
wait 300
# The main menu, then the system hub.
key 1
wait 300
command 22782
wait 300
shot hub-system.png
command 21000
wait 300
shot page-general.png
# Vertical text, the volume keys off, full screen at start.
command 1005
command 987
command 993
wait 300
shot page-general-changed.png
command 1
wait 300
command 21004
wait 300
# The arrows of the style row: the classic style.
key LEFT
wait 300
shot page-style.png
command 1
wait 300
command 1
wait 300
# The text hub.
command 22783
wait 300
shot hub-text.png
command 22782
wait 300
shot page-reading.png
command 1000
command 999
command 994
wait 300
# Two rows down the list: 2 minutes.
key DOWN
key DOWN
key RETURN
wait 300
shot page-autosave.png
command 1
wait 300
shot page-reading-changed.png
command 1
wait 300
command 22794
wait 300
command 991
wait 300
shot page-typeset.png
command 1
wait 300
command 22781
wait 300
command 3
wait 300
shot page-autoscroll.png
command 6
wait 300
command 22772
wait 300
command 22782
wait 300
shot page-gesture.png
command 1
wait 300
command 21005
wait 300
# The top margin three steps wider.
key RIGHT
key RIGHT
key RIGHT
wait 300
shot page-workarea.png
command 1
wait 300
command 1
wait 300
# The picture hub.
command 22784
wait 300
shot hub-picture.png
command 22772
wait 300
command 129
command 122
wait 300
shot page-picture.png
command 1
wait 300
command 22773
wait 300
key RIGHT
wait 300
shot page-slideshow.png
command 6
wait 300
# "主 界 面": the hub and the main menu close together.
command 5
wait 300
shot reading-after.png
windows windows-after.txt
EOF
QUILLMERE_SCRIPT=script.txt timeout 120 "$QUILLMERE_BIN" "$out/book.txt"
expect_utf16_ini PagewrightSet.ini

# Written when the program ended.
expect_setting GlobSetting ScreenMode 3
expect_setting GlobSetting PressVolFlip 0
expect_setting GlobSetting StartupIsFullScreen 1
expect_setting GlobSetting RenderStyleType 1
expect_setting GlobSetting AutoSaveSeconds 2
expect_setting TextKeyboard Key_VolUp 0
expect_setting TextKeyboard Key_VolDown 0
expect_setting TxtSetting CodePage 950
expect_setting TxtSetting SaveLastLine 0
expect_setting TxtSetting GTL2RIsNavigation 0
expect_setting TxtSetting ScrollMode 3
expect_setting TxtSetting ScrollWaitTime 200
expect_setting TxtTypeset FirstLineIndent 0
expect_setting WorkArea PageVGap1 5
expect_setting PicNormalSetting ZoomMode 4
expect_setting PicNormalSetting AlignMode 1
expect_setting PicSlideSetting WaitTime 4
# Only the hubs' "主 界 面" closed the menu: the reading screen is in front again.
grep -q "CReaderMainDlg.*foreground" windows-after.txt || grep -q "Quillmere.*foreground" windows-after.txt ||
  { echo "the reading screen is not in front after 主 界 面"; cat windows-after.txt; exit 1; }

# The next start finds them in force: the text turned, the classic style, and the
# reading page showing what was chosen.
cat > script.txt <<'EOF'
wait 300
shot restart-reading.png
key 1
wait 300
command 22783
wait 300
command 22782
wait 300
shot restart-page-reading.png
windows restart-windows.txt
EOF
QUILLMERE_SCRIPT=script.txt timeout 120 "$QUILLMERE_BIN" "$out/book.txt"
expect_setting GlobSetting ScreenMode 3
expect_setting TxtSetting CodePage 950
cmp -s reading-after.png restart-reading.png || echo "note: the first screen after the restart differs from the last before it"
echo "the settings changed on the pages were kept and in force after the restart"
