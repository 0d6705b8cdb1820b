#!/bin/bash
# Runs test programs of the tsan build again and again in one process each (--gtest_repeat), a few
# at once and at low priority, and prints per program: rounds finished, failed rounds, thread
# checker reports. Programs that start threads are the ones worth repeating: a race shows in some
# rounds only.
#
#   bash scripts/tsan-repeat.sh [-n ROUNDS] [-j JOBS] [-o LOGDIR] [-f FILTER] [-s] PROGRAM...
#
# PROGRAM is a path under build/tsan (e.g. tests/ads/test_ads). FILTER is a --gtest_filter.
# -s only prints the summary of the logs already in LOGDIR (a run stopped before its end).
# The tsan build must exist (cmake --preset tsan && cmake --build --preset tsan).
set -u
cd "$(dirname "$0")/.."
rounds=20
jobs=6
logs=build/tsan/repeat-logs
filter='*'
only_summary=0
while getopts "n:j:o:f:s" opt; do
    case $opt in
    n) rounds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    o) logs=$OPTARG ;;
    f) filter=$OPTARG ;;
    s) only_summary=1 ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "no program named" >&2; exit 2; }
mkdir -p "$logs"
logs=$(cd "$logs" && pwd)

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export TSAN_OPTIONS="suppressions=$PWD/cmake/tsan.supp:halt_on_error=0"

run_one() {
    local program=$1 log
    log="$logs/$(basename "$program").log"
    (cd "build/tsan/$(dirname "$program")" &&
        nice -n 15 "./$(basename "$program")" --gtest_repeat="$rounds" --gtest_filter="$filter") >"$log" 2>&1
    echo "exit $?" >>"$log"
}
export -f run_one
export rounds filter logs
[ "$only_summary" = 1 ] || printf '%s\n' "$@" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {}

summary() {
    local log=$1 done failed reports
    # A round is finished when gtest prints its totals line.
    done=$(grep -c '^\[==========\] .* ran\.' "$log")
    failed=$(grep -c '^\[  FAILED  \] [0-9]* tests\?, listed below' "$log")
    reports=$(grep -c '^WARNING: ThreadSanitizer' "$log")
    printf '%-28s rounds %3s  failed rounds %3s  tsan reports %3s  %s\n' "$(basename "$log" .log)" \
        "$done" "$failed" "$reports" "$(tail -n 1 "$log")"
}
for p in "$@"; do summary "$logs/$(basename "$p").log"; done
