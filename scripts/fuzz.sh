#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, address and undefined-behaviour checks) and runs every
# fuzz target for FUZZ_SECONDS seconds each (default 5) from its seeds: the written ones
# (tests/fuzz/<target>) and the generated ones (fuzz/make_seeds.py, under build/fuzz/fuzz/seeds),
# with the target's dictionary (fuzz/dict/<target>.dict). The png and texture_pack targets bring
# their own structure-aware mutators. The corpus grown by a run is kept under
# build/fuzz/corpus/<target>; findings land in build/fuzz/findings.
#   bash scripts/fuzz.sh                 # a few seconds each
#   FUZZ_SECONDS=3600 bash scripts/fuzz.sh html png   # an hour each, only these targets
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --fuzz

seconds="${FUZZ_SECONDS:-5}"
jobs="${FUZZ_BUILD_JOBS:-8}"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(html png house_ads native_ad settings skeleton script texture_pack)
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target $(printf 'fuzz_%s ' "${targets[@]}")

out=build/fuzz
mkdir -p "$out/findings"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$PWD/cmake/lsan.supp:print_suppressions=0"
status=0
for t in "${targets[@]}"; do
  corpus="$out/corpus/$t"
  mkdir -p "$corpus"
  seeds=()
  for s in "tests/fuzz/$t" "$out/fuzz/seeds/$t"; do [ -d "$s" ] && seeds+=("$s"); done
  log="$out/$t.log"
  if ! "$out/fuzz/fuzz_$t" "$corpus" "${seeds[@]}" -dict="fuzz/dict/$t.dict" -max_total_time="$seconds" \
       -max_len=262144 -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$out/findings/$t-" \
       -print_final_stats=1 >"$log" 2>&1; then
    echo "fuzz $t: FINDING (see $log and $out/findings)"
    status=1
  fi
  runs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$' || echo "?")
  cov=$(grep -E '^#[0-9]+.*cov:' "$log" | tail -1 | grep -Eo 'cov: [0-9]+ ft: [0-9]+' || echo "cov: ?")
  echo "fuzz $t: $runs executions in ${seconds}s, $cov"
done
exit $status
