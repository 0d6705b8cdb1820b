#!/usr/bin/env bash
# Installs every Debian 12 package the build, the asset generator and the tests need: the
# Build-Depends of debian/control (the one list of them), and the tools a developer works with.
# Safe to run repeatedly: it only calls apt-get when something is missing. With --fuzz it also
# installs what the fuzz preset needs; with --play only what building and playing the game needs
# (no test tools); with --web, what the web build and its browser tests need.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-}"

# Build-Depends: one package a line, without versions, build profiles or alternatives after the
# first; debhelper-compat is provided by debhelper. Packages marked <!nocheck> are the tests' own.
mapfile -t PACKAGES < <(
  awk -v play="$([ "$mode" = --play ] && echo 1)" '
       /^Build-Depends:/ { on = 1; sub(/^Build-Depends:/, "") }
       on && /^[A-Za-z-]+:/ && !/^Build-Depends:/ { on = 0 }
       on && !(play && /<!nocheck>/) { print }' debian/control |
    tr ',' '\n' | sed -e 's/|.*//' -e 's/([^)]*)//g' -e 's/<[^>]*>//g' -e 's/[[:space:]]//g' |
    sed -e '/^$/d' -e 's/^debhelper-compat$/debhelper/'
)
PACKAGES+=(build-essential)
[ "$mode" = --play ] || PACKAGES+=(git clang-format)
# The fuzz preset only (scripts/fuzz.sh): clang and its libFuzzer runtime.
if [ "$mode" = "--fuzz" ]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi
# The web build (scripts/web.sh) and its browser tests: emscripten, the tools that unpack and
# prepare the libraries' Debian sources, and Chromium; node and npm unless some node is there.
if [ "$mode" = "--web" ]; then
  PACKAGES+=(emscripten chromium dpkg-dev tcl pkg-config)
  command -v node > /dev/null || PACKAGES+=(nodejs)
  command -v npm > /dev/null || PACKAGES+=(npm)
fi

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
  # Without an administrator's rights, say what to ask for rather than leave sudo's own error.
  if ! command -v sudo >/dev/null || ! sudo -v; then
    echo "install-deps: these Debian packages are missing and installing them needs an administrator:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    echo "Ask someone who may run that on this machine, then run this script again." >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
