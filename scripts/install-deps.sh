#!/usr/bin/env bash
# Installs every Debian 12 package the build, the asset generator and the tests need.
# Safe to run repeatedly: it only calls apt-get when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libcurl4-openssl-dev rapidjson-dev libpugixml-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libgumbo-dev
  libcairo2-dev libpango1.0-dev libpng-dev libvorbis-dev
  espeak-ng festival festvox-us-slt-hts sox libsox-fmt-all vorbis-tools imagemagick
  fonts-hosny-amiri fonts-comic-neue fonts-dejavu-core fonts-freefont-ttf
  fonts-urw-base35 fonts-liberation2 fonts-cantarell
  xvfb xauth xdg-utils python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
