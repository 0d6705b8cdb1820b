#!/usr/bin/env bash
# The browser tests: builds the web site (scripts/web.sh --build), installs puppeteer-core from
# npm into tests/web, and runs every tests/web/*.test.js in Debian's Chromium, headless, one at a
# time. Screenshots of the screen shapes land in build/web/shots.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build
bash scripts/web.sh --build > build/web-build.log 2>&1 || {
  tail -40 build/web-build.log
  exit 1
}
(cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error > /dev/null)
cd tests/web
exec node --test --test-concurrency=1 ${*:-*.test.js}
