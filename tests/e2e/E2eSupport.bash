# Shared by the end-to-end scripts (sourced; not a test of its own).

# A step that stops a run names itself (set -e alone stops in silence).
trap 'e2e_status=$?; echo "stopped at line $LINENO of ${0##*/}: $BASH_COMMAND (status $e2e_status)" >&2' ERR

# A fresh scratch folder as the program folder, headless on a 240x320 screen.
e2e_begin() {
  out="$E2E_OUT"
  rm -rf "$out" && mkdir -p "$out/run" "$out/card" && chmod 700 "$out/run"
  export XDG_RUNTIME_DIR="$out/run" QUILLMERE_BACKEND=headless QUILLMERE_SCREEN="${1:-240x320}"
  export QUILLMERE_HOME="$out" QUILLMERE_CARD="$out/card"
  cd "$out"
}

# A GBK novel: a title, then chapters of paragraphs that differ from each other.
make_gbk_book() {  # path, chapters
  local path="$1" chapters="$2" c p
  {
    printf '山中夜读记\r\n\r\n'
    for c in $(seq 1 "$chapters"); do
      printf '第%s章　春山夜雨\r\n' "$c"
      for p in 1 2 3 4 5 6; do
        printf '　　第%s章第%s段。山中的夜来得很早，雨从屋檐上落下来，一滴一滴地敲着石阶。' "$c" "$p"
        printf '他把灯拨亮了一些，翻开那本旧书，书页已经发黄，边角也卷了起来。窗外的竹林在风里轻轻地响，'
        printf '远处偶尔传来几声犬吠。读到第%s页的时候，他停下来，想起了多年以前离开家乡的那个早晨。\r\n' "$p"
      done
    done
  } | iconv -f UTF-8 -t GBK > "$path"
}

png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3*256+$4, $7*256+$8 }'; }

# A file the program wrote: UTF-16 with its byte-order mark, whole (it decodes).
expect_utf16_ini() {
  [ "$(head -c 2 "$1" | od -An -tx1 | tr -d ' ')" = "fffe" ] || { echo "$1: no UTF-16 mark"; return 1; }
  iconv -f UTF-16LE -t UTF-8 "$1" > /dev/null || { echo "$1: damaged"; return 1; }
}

# The value a UTF-16 file the program wrote holds for a key of a section.
ini_value() {  # file, section (without its brackets), key
  # (By the environment: awk would read the backslashes of -v as escapes.)
  iconv -f UTF-16LE -t UTF-8 "$1" | tr -d '\r' |
    SECTION="[$2]" KEY="$3=" awk '$0 == ENVIRON["SECTION"] { in_s = 1; next } /^\[/ { in_s = 0 }
      in_s && index($0, ENVIRON["KEY"]) == 1 { print substr($0, length(ENVIRON["KEY"]) + 1) }'
}

# The stored value of a setting.
setting() {  # section, key
  ini_value PagewrightSet.ini "$1" "$2"
}

# The PagePos the history file holds for a book given by its host path.
saved_position() {
  ini_value PagewrightHis.ini "$(printf '%s' "$1" | tr '/' '\\')" PagePos
}

# Waits for a file to appear; false after the given seconds.
wait_for() {  # file, seconds
  for _ in $(seq 1 $(( $2 * 20 ))); do [ -e "$1" ] && return 0; sleep 0.05; done
  echo "timed out waiting for $1"; return 1
}
