#!/usr/bin/env bash
# Installs what is missing, builds everything (assets included) with warnings as errors, and runs
# every test. No display and no sound card are needed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
preset="${KELVARA_PRESET:-debug}"
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --preset "$preset" -j "$(nproc)"
