#!/usr/bin/env bash
# Two `kelvara --headless` on one --data-dir. While the first plays (a long script), the second
# must refuse clearly on standard error with exit code 4 before it opens the records; a second
# child's profile asked for then is not made behind the first one's back. Once the first ends
# (also when it is killed), the folder is free again and a copy starts normally.
# Usage: two_copies_test.sh KELVARA
set -euo pipefail
kelvara=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/kelvara-copies-XXXXXX")
first=
cleanup() {
  [ -z "$first" ] || kill -9 "$first" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
data=$work/data
mkdir -p "$work/scripts"
printf 'wait 100000\n' >"$work/scripts/long.txt"
run() { "$kelvara" --headless --offline --seed 1 --data-dir "$data" "$@"; }

# Waits (bounded, 60 s) until the first copy holds the folder: its id in the lock file.
wait_for_holder() {
  for _ in $(seq 600); do
    [ "$(cat "$data/running.lock" 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the first copy never took the folder"
}

for ending in quit kill; do
  rm -rf "$data"
  "$kelvara" --headless --offline --seed 1 --data-dir "$data" --script "$work/scripts/long.txt" \
    >"$work/first.out" 2>"$work/first.err" &
  first=$!
  wait_for_holder "$first"

  set +e
  run --profile Second >"$work/second.out" 2>"$work/second.err"
  rc=$?
  set -e
  [ "$rc" = 4 ] || fail "the second copy ended with $rc, not 4: $(cat "$work/second.err")"
  grep -q "another copy of the game (process $first) is using the data folder $data" "$work/second.err" ||
    fail "the second copy did not say why: $(cat "$work/second.err")"
  grep -q "records:" "$work/second.err" && fail "the second copy opened the records: $(cat "$work/second.err")"
  "$kelvara" --data-dir "$data" --progress --profile Second >/dev/null 2>&1 &&
    fail "the refused copy made the second child's profile"

  if [ "$ending" = quit ]; then
    kill -TERM "$first"
  else
    kill -KILL "$first"
  fi
  wait "$first" || true
  first=
  run >"$work/third.out" 2>"$work/third.err" || fail "after the first ended ($ending), a copy did not start: $(cat "$work/third.err")"
done
echo "two copies: the second refused (exit 4) while the first ran, the folder free again after quit and kill"
