#!/usr/bin/env bash
# Installs what is missing, builds the game and its assets, and runs it in a window.
# Extra arguments go to the game (for example --window 1024x768).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/src/kelvara "$@"
