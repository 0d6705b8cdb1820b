#!/usr/bin/env bash
# The program's window, opened on a virtual X display, carries the desktop entry's id as its class,
# so a dock shows the launcher's icon for it rather than a second, unknown one.
# Usage: window_class_test.sh PROGRAM APP_ID WORK_DIR
set -euo pipefail
program=$1 app_id=$2 work=$3
command -v Xvfb >/dev/null && command -v xprop >/dev/null || { echo "no Xvfb or xprop"; exit 77; }
rm -rf "$work"
mkdir -p "$work"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1600x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 20 -u "$fd" display || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=:$display
# The server answers before the program starts (on a loaded machine it may not yet).
for _ in $(seq 1 200); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy HOME="$work/home" "$program" --offline --data-dir "$work/data" >"$work/run.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 600); do
  for w in $(xwininfo -root -children 2>/dev/null | grep -o '^ *0x[0-9a-f]*'); do
    if class=$(xprop -id "$w" WM_CLASS 2>/dev/null) && [[ $class == *'"'* ]]; then
      [ "$class" = "WM_CLASS(STRING) = \"$app_id\", \"$app_id\"" ] || { echo "FAIL: $class"; exit 1; }
      echo "window class $app_id"
      exit 0
    fi
  done
  sleep 0.1
done
echo "FAIL: no window within a minute"
cat "$work/run.log"
exit 1
