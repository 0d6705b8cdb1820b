#!/usr/bin/env bash
# Shoots every screen in every state the layout check walks, at every screen shape it holds and in
# both languages, with two builds, and compares the pictures pixel by pixel: for a change that must
# not change what a child sees.
#   scripts/compare_screens.sh BUILD_BEFORE BUILD_AFTER OUT_DIR
# Each build is a configured and built tree (build/debug) whose layout test seeds every launch
# when it shoots; OUT_DIR gets before/, after/ and the list of differing pictures (diff.txt).
# The native ad arrives from threads on the wall clock, so on a loaded machine its ribbon may be
# in one shot and not the other: the screens of differing pictures are shot once more with both
# builds, one screen at a time, before they count. Exits 1 when any picture differs or is missing.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 BUILD_BEFORE BUILD_AFTER OUT_DIR" >&2; exit 2; }
before=$1 after=$2 out=$3
shards=${SHARDS:-4}
shoot() {  # build dir, picture dir
    rm -rf "$2"
    mkdir -p "$2"
    local pids=()
    for ((i = 0; i < shards; i++)); do
        GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i KELVARA_SCREENSHOT_DIR=$2 SDL_VIDEODRIVER=dummy \
            SDL_AUDIODRIVER=dummy "$1/tests/scenes/layout/test_scenes_layout" --gtest_brief=1 \
            >"$2.shard$i.log" 2>&1 &
        pids+=($!)
    done
    for p in "${pids[@]}"; do wait "$p" || true; done  # the layout check's own verdict is not ours
}
shoot "$before" "$out/before"
shoot "$after" "$out/after"
# Screens with a differing picture, shot again.
again=$(cd "$out/before" && find . -name '*.png' | while IFS= read -r rel; do
    cmp -s "$rel" "$out/after/$rel" || basename "$rel" .png | sed 's/-.*//'
done | sort -u)
for screen in $again; do
    for side in before after; do
        build=$before
        [ "$side" = after ] && build=$after
        KELVARA_SCREENSHOT_DIR=$out/$side SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
            "$build/tests/scenes/layout/test_scenes_layout" \
            --gtest_filter="Screens/Layout.TextsAndFacesStayOnScreenAndClearOfControls/$screen" >/dev/null 2>&1 || true
    done
done
echo "shot again: $(echo $again | wc -w) screens"
: >"$out/diff.txt"
same=0 differ=0 missing=0
while IFS= read -r rel; do
    if [ ! -f "$out/after/$rel" ]; then
        echo "missing $rel" >>"$out/diff.txt"
        missing=$((missing + 1))
    elif cmp -s "$out/before/$rel" "$out/after/$rel" ||
        [ "$(compare -metric AE "$out/before/$rel" "$out/after/$rel" null: 2>&1 || true)" = 0 ]; then
        same=$((same + 1))
    else
        echo "differs $rel" >>"$out/diff.txt"
        differ=$((differ + 1))
    fi
done < <(cd "$out/before" && find . -name '*.png' | sort)
extra=$(comm -13 <(cd "$out/before" && find . -name '*.png' | sort) <(cd "$out/after" && find . -name '*.png' | sort) | wc -l)
for shape in $(cd "$out/before" && ls); do
    for lang in id en; do
        echo "$shape $lang: $(find "$out/before/$shape/$lang" -name '*.png' | wc -l) pictures"
    done
done
echo "identical $same, different $differ, missing after $missing, new after $extra"
[ "$differ" -eq 0 ] && [ "$missing" -eq 0 ] && [ "$extra" -eq 0 ]
