#!/usr/bin/env bash
# Installs what is missing, builds everything (assets included) with warnings as errors, and runs
# every test, the browser's too (the same game built for WebAssembly over this build's asset tree,
# in Debian's Chromium, headless). No display and no sound card are needed. KELVARA_WEB_TESTS=0
# leaves the browser tests out.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
preset="${KELVARA_PRESET:-debug}"
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --preset "$preset" -j "$(nproc)"
if [ "${KELVARA_WEB_TESTS:-1}" != 0 ]; then
  KELVARA_WEB_ASSETS="$PWD/build/$preset/assets" JOBS="$(nproc)" bash scripts/web-test.sh
fi
