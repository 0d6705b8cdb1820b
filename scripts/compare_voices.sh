#!/usr/bin/env bash
# Plays a few journeys headlessly with two builds of the program and compares what is heard: every
# sound event of the trace (effects, music, missing assets), in order and on the same frame. For a
# change that must not change which voices a child hears.
#   scripts/compare_voices.sh PROGRAM_BEFORE PROGRAM_AFTER OUT_DIR
# Exits 1 when any journey sounds different.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 PROGRAM_BEFORE PROGRAM_AFTER OUT_DIR" >&2; exit 2; }
before=$1 after=$2 out=$3
mkdir -p "$out"
# Window 1366 x 768: the 1024-wide layout is 171 to the right. Menu: learn (571, 260), play
# (796, 260), language (1288, 72), cards (683, 59), parents (78, 59); the map's first popup
# (326, 192).
journey_menu_lesson_map_game='
wait 17
key back
wait 8
tap 571 260
wait 12
key back
wait 3
tap 796 260
wait 3
tap 326 192
wait 9
key back
wait 3
key back
wait 3
key back
wait 2
'
journey_switch_language='
wait 17
key back
wait 5
tap 1288 72
wait 16
tap 571 260
wait 8
key back
wait 3
tap 796 260
wait 3
tap 326 192
wait 8
'
journey_parents_and_cards='
wait 17
key back
wait 5
tap 78 59
wait 4
key back
wait 3
tap 683 59
wait 5
key back
wait 3
'
status=0
for lang in id en; do
    for j in journey_menu_lesson_map_game journey_switch_language journey_parents_and_cards; do
        printf '%s\n' "${!j}" >"$out/$j.txt"
        for side in before after; do
            prog=$before
            [ "$side" = after ] && prog=$after
            rm -rf "$out/data-$side"
            "$prog" --headless --offline --seed 7 --lang "$lang" --data-dir "$out/data-$side" \
                --script "$out/$j.txt" --trace "$out/$j-$lang-$side.trace" >/dev/null 2>&1 || true
            grep -E '"ev":"(effect|effect_stop|effects_stop_all|music|missing_asset)"' \
                "$out/$j-$lang-$side.trace" >"$out/$j-$lang-$side.sounds" || true
        done
        n=$(wc -l <"$out/$j-$lang-before.sounds")
        voices=$(grep -c 'voices_' "$out/$j-$lang-before.sounds" || true)
        if cmp -s "$out/$j-$lang-before.sounds" "$out/$j-$lang-after.sounds"; then
            echo "$j ($lang): same $n sound events ($voices voice starts)"
        else
            echo "$j ($lang): DIFFERENT (before $n events, after $(wc -l <"$out/$j-$lang-after.sounds"))"
            status=1
        fi
    done
done
exit $status
