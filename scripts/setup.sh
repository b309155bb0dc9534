#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when some are missing.
set -euo pipefail

packages=(
  pkg-config cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev zip
  zlib1g-dev libminizip-dev libhtmlcxx-dev libchm-dev libtinyxml-dev libarchive-dev
  libsdl2-dev libfreetype-dev libfontconfig-dev libpng-dev libjpeg-dev libgif-dev
  libpixman-1-dev fonts-wqy-microhei fonts-dejavu-core xvfb xauth clang libclang-rt-14-dev
  libjpeg-turbo-progs
)

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}" >&2
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
