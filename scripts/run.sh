#!/usr/bin/env bash
# Installs what is missing, builds the game and its assets (no tests or benchmarks), and runs it in
# a window.
# Extra arguments go to the game (for example --window 1024x768).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --play
cmake --preset play >/dev/null
cmake --build --preset play -j "$(nproc)"
exec build/play/src/kelvara "$@"
