#!/bin/bash
# Ends the program at many moments and in every way a player or the system ends it, many times
# each, and counts the runs that did not end cleanly (exit status 0, and for a signal the line the
# program logs when it goes out through its normal exit path, records flushed).
#
#   bash scripts/quit-stress.sh [-n RUNS] [-j JOBS] [-p PROGRAM] [-a ASSETS] [CASE...]
#
# CASE (default: all of those below):
#   quit:T          headless, offline, the script's quit after T seconds of play
#   close:T         a window (on a private Xvfb display) closed by its close button after T s
#   TERM:MODE:T     the signal (TERM, INT or HUP) after T s of wall time; MODE headless, window or
#                   kiosk (a window in kiosk mode, where only an adult may close the game)
# PROGRAM defaults to build/debug/src/kelvara, ASSETS to build/debug/assets.
set -u
cd "$(dirname "$0")/.."
runs=50
jobs=4
program=build/debug/src/kelvara
assets=build/debug/assets
while getopts "n:j:p:a:" opt; do
    case $opt in
    n) runs=$OPTARG ;;
    j) jobs=$OPTARG ;;
    p) program=$OPTARG ;;
    a) assets=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(quit:0.2 quit:1 quit:3 quit:5 close:0.5 close:1.5 close:3
    TERM:headless:1 INT:headless:1 TERM:window:1.5 INT:window:1.5 HUP:window:1.5 TERM:kiosk:1.5 INT:kiosk:1.5)
program=$(realpath "$program")
assets=$(realpath "$assets")
work=$(mktemp -d "${TMPDIR:-/tmp}/kelvara-quit-XXXXXX")
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    # The runs that failed keep their folder (the program's output is in "out").
    rmdir "$work"/* 2>/dev/null
    rm -f "$work/results"
    rmdir "$work" 2>/dev/null || echo "failed runs kept in $work"
}
trap cleanup EXIT

# One private display for the window cases.
if printf '%s\n' "${cases[@]}" | grep -qv '^quit:\|:headless:'; then
    for d in $(seq 90 140); do
        [ -e /tmp/.X11-unix/X$d ] || [ -e /tmp/.X$d-lock ] && continue
        Xvfb ":$d" -screen 0 1400x800x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb=$!
        export DISPLAY=":$d"
        for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$d ] && break; sleep 0.1; done
        break
    done
fi

# One run: prints "CASE ok" or "CASE failed: why".
one() {
    local c=$1 i=$2 dir="$work/$1-$2" kind t sig mode
    dir=${dir//:/_}
    mkdir -p "$dir"
    IFS=: read -r kind mode t <<<"$c"
    local common=(--assets "$assets" --data-dir "$dir/data" --offline --seed "$i")
    local rc
    case $kind in
    quit)
        printf 'wait %s\nquit\n' "$mode" >"$dir/script"
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 10 120 "$program" --headless "${common[@]}" \
            --script "$dir/script" >"$dir/out" 2>&1
        rc=$?
        ;;
    close)
        t=$mode
        SDL_AUDIODRIVER=dummy timeout -k 10 120 "$program" --mute "${common[@]}" >"$dir/out" 2>&1 &
        local pid=$!
        sleep "$t"
        python3 scripts/close-window.py Kelvara >/dev/null 2>&1 ||
            { sleep 1; python3 scripts/close-window.py Kelvara >/dev/null 2>&1; }
        wait $pid
        rc=$?
        ;;
    TERM | INT | HUP)
        sig=$kind
        local extra=(--mute)
        case $mode in
        headless) printf 'wait 3600\n' >"$dir/script"; extra=(--headless --script "$dir/script") ;;
        kiosk) extra+=(--kiosk) ;;
        esac
        SDL_AUDIODRIVER=dummy timeout -k 10 120 "$program" "${extra[@]}" "${common[@]}" >"$dir/out" 2>&1 &
        local pid=$!
        sleep "$t"
        kill -s "$sig" $pid
        wait $pid
        rc=$?
        ;;
    esac
    local why=""
    [ "$rc" -eq 0 ] || why="exit status $rc"
    if [ -z "$why" ] && [[ $kind == TERM || $kind == INT || $kind == HUP ]] && ! grep -q ": ending" "$dir/out"; then
        why="not through the exit path"
    fi
    if [ -z "$why" ]; then
        echo "$c ok"
        rm -rf "$dir"
    else
        echo "$c failed: $why: $(grep -m1 -i 'double free\|abort\|fault\|error' "$dir/out" | cut -c1-120)"
    fi
}
export -f one
export program assets work

for c in "${cases[@]}"; do
    for i in $(seq "$runs"); do echo "$c $i"; done
done | xargs -P "$jobs" -L 1 bash -c 'one "$0" "$1"' >"$work/results"

status=0
for c in "${cases[@]}"; do
    ok=$(grep -c "^$c ok$" "$work/results")
    bad=$(grep "^$c failed" "$work/results" | sed "s/^$c failed: //" | sort | uniq -c | sort -rn | head -3)
    printf '%-18s %3d/%d clean%s\n' "$c" "$ok" "$runs" "${bad:+  ($(echo "$bad" | tr '\n' ';' | sed 's/ \+/ /g'))}"
    [ "$ok" -eq "$runs" ] || status=1
done
exit $status
