#!/usr/bin/env bash
# Builds the game for the browser and serves it on this machine's loopback:
#   bash scripts/web.sh            build, then serve at http://127.0.0.1:8080/ until Ctrl-C
#   bash scripts/web.sh --build    build only (the site is build/web/site)
# PORT=N serves on another port; KELVARA_WEB_ASSETS=DIR packages an asset tree a native build
# has made already (the test script gives its own) instead of the release build's. The first run
# installs emscripten and Chromium from Debian and builds the libraries from Debian's sources
# (some minutes); later runs reuse all of it.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-6}
bash scripts/install-deps.sh --play
bash scripts/install-deps.sh --web
# The asset tree is made by the native generator, once, in the release build.
assets=${KELVARA_WEB_ASSETS:-}
if [ -z "$assets" ]; then
  cmake --preset release > /dev/null
  cmake --build --preset release --target assets -j "$JOBS"
  assets=$PWD/build/release/assets
fi
JOBS=$JOBS bash scripts/web-deps.sh > /dev/null
cmake --preset web -DKELVARA_WEB_ASSETS="$assets" > /dev/null
cmake --build --preset web -j "$JOBS"
if [ "${1:-}" = "--build" ]; then
  exit 0
fi
echo "web: serving build/web/site (Ctrl-C ends)"
exec python3 scripts/web-serve.py build/web/site --port "${PORT:-8080}"
