#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a packager and a parent would: every file
# in its place, no stamp and no build path in it, the desktop entry and the metainfo valid, and the
# installed program, started from another folder with relative paths, playing to the menu.
# Usage: installed_tree_test.sh BUILD_DIR APP_ID WORK_DIR [BUILD_PATH_CHECK: yes|no]
set -euo pipefail
build=$1 app_id=$2 work=$3 build_path_check=${4:-yes}
rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }
# The installed program runs in a bare environment, but keeps a sanitizer build's leak
# suppressions (the system libraries' own caches).
sanitizer_env=()
[ -z "${LSAN_OPTIONS:-}" ] || sanitizer_env+=("LSAN_OPTIONS=$LSAN_OPTIONS")

cmake --install "$build" --prefix "$prefix" --strip >"$work/install.log"

for f in bin/kelvara share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
         share/icons/hicolor/48x48/apps/$app_id.png share/icons/hicolor/128x128/apps/$app_id.png \
         share/icons/hicolor/256x256/apps/$app_id.png share/icons/hicolor/scalable/apps/$app_id.svg \
         share/man/man6/kelvara.6 share/doc/kelvara/LICENSE share/kelvara/assets/icon/app-128.png \
         etc/kelvara/kelvara.conf; do
  [ -s "$prefix/$f" ] || fail "missing $f"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" || fail "the scalable icon is no SVG"
# The administrator's template sets nothing: every key is commented out.
! grep -v '^[[:space:]]*\(#\|$\)' "$prefix/etc/kelvara/kelvara.conf" || fail "the options template sets a key"
# Every font is a link to a Debian font package's file, never a copy under another name.
fonts=0
while IFS= read -r -d '' font; do
  [ -L "$font" ] || fail "${font#$prefix/} is a copy, not a link to the font package's file"
  case "$(readlink -f "$font")" in /usr/share/fonts/*) ;; *) fail "${font#$prefix/} links outside /usr/share/fonts" ;; esac
  [ -s "$font" ] || fail "${font#$prefix/} links to nothing"
  fonts=$((fonts + 1))
done < <(find "$prefix/share/kelvara/assets" \( -iname '*.ttf' -o -iname '*.otf' \) -print0)
[ "$fonts" -eq 7 ] || fail "$fonts fonts in the tree, 7 expected"
stamps=$(find "$prefix" -name '*.stamp' -o -name '.*' -type f)
[ -z "$stamps" ] || fail "stamp files installed: $stamps"
if [ "$build_path_check" = yes ] && grep -q -a -F "$build" "$prefix/bin/kelvara"; then
  fail "the build folder is compiled into the program"
fi

desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop entry"
grep -q '^Categories=.*Education;.*Game;.*KidsGame;' "$prefix/share/applications/$app_id.desktop" || fail "categories"
# The window's class is the desktop id, so a dock shows one icon for the launcher and the window.
grep -qx "StartupWMClass=$app_id" "$prefix/share/applications/$app_id.desktop" || fail "StartupWMClass"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "metainfo"

# A parent's machine: its own home, nothing of the build tree, started from another folder.
home=$work/home elsewhere=$work/elsewhere
mkdir -p "$home" "$elsewhere/scripts"
cat >"$elsewhere/scripts/menu.txt" <<'SCRIPT'
# Through the splash and the title show to the first-run notice, past it (back) to the menu.
wait 17
key back
wait 3
dump out/menu.json
SCRIPT
echo '{"cross_promo_base": "http://127.0.0.1:9", "native_ad_base": "http://127.0.0.1:9",
       "geolocation_base": "http://127.0.0.1:9", "host_fetch_timeout_s": 1}' >"$elsewhere/servers.json"
mkdir -p "$elsewhere/out"
(
  cd "$elsewhere"
  env -i "${sanitizer_env[@]}" PATH=/usr/bin:/bin HOME="$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    ../prefix/bin/kelvara --headless --script scripts/menu.txt --trace out/trace.jsonl --data-dir data \
    --settings servers.json --seed 1
) >"$work/run.log" 2>&1 || { cat "$work/run.log"; fail "the installed program did not run"; }
grep -q '"scene":"SceneMenu"' "$elsewhere/out/menu.json" || fail "the installed program did not reach the menu"
grep -q '"ev":"missing_asset"' "$elsewhere/out/trace.jsonl" && fail "assets missing in the installed tree"
[ -s "$elsewhere/data/records.sqlite" ] || fail "records not kept in the relative data folder"

# The same program without a display and without --headless says so and fails.
if (cd "$elsewhere" && env -i "${sanitizer_env[@]}" PATH=/usr/bin:/bin HOME="$home" SDL_VIDEODRIVER=dummy ../prefix/bin/kelvara \
      --data-dir data >"$work/nodisplay.log" 2>&1); then
  fail "ran without a display"
fi
grep -q 'no display' "$work/nodisplay.log" || fail "no clear message without a display"
"$prefix/bin/kelvara" --version | grep -qx "kelvara [0-9.]*" || fail "--version"
set +e
"$prefix/bin/kelvara" --no-such-flag 2>"$work/badflag.log"
code=$?
set -e
[ "$code" -eq 2 ] && [ "$(wc -l <"$work/badflag.log")" -eq 1 ] && grep -q "'--no-such-flag'" "$work/badflag.log" ||
  fail "an unknown flag is not one line naming it with exit 2"

# The options' layers over the desktop's locale: an English desktop starts a fresh install in
# English; the user's file names Indonesian over it; the command line wins.
echo "wait 0.1" >"$elsewhere/short.txt"
locale_env=()
language() {  # the LANGUAGE record a fresh install writes, with these extra flags
  rm -rf "$elsewhere/fresh"
  (cd "$elsewhere" && env -i "${sanitizer_env[@]}" "${locale_env[@]}" PATH=/usr/bin:/bin HOME="$home" \
     ../prefix/bin/kelvara --headless --offline --script short.txt --trace fresh.jsonl --data-dir fresh "$@" \
     >/dev/null 2>&1)
  grep '"ev":"store","key":"LANGUAGE"' "$elsewhere/fresh.jsonl" | head -1 | sed 's/.*"value":\([0-9]*\).*/\1/'
}
[ "$(language)" = 0 ] || fail "a fresh install without a locale does not start in Indonesian"
locale_env=(LANG=en_US.UTF-8 LANGUAGE=en)
[ "$(language)" = 1 ] || fail "an English desktop does not start a fresh install in English"
mkdir -p "$home/.config/kelvara"
echo "lang = id" >"$home/.config/kelvara/kelvara.conf"
[ "$(language)" = 0 ] || fail "the user's options file does not come over the locale"
[ "$(language --lang en)" = 1 ] || fail "the command line does not override the user's file"
# Folders of its own: installed with a ~/.local-like prefix (XDG_DATA_HOME is the prefix's share/),
# the records go beside the asset tree, never into it, and removing the records' folder leaves the
# game whole. Records of an older version (in share/kelvara) move over once; the record of play is
# state and the downloads cache.
xdg_env=(XDG_DATA_HOME="$prefix/share" XDG_STATE_HOME="$work/state" XDG_CACHE_HOME="$work/cache")
cp "$elsewhere/data/records.sqlite" "$prefix/share/kelvara/records.sqlite"
(cd "$elsewhere" && env -i "${sanitizer_env[@]}" "${xdg_env[@]}" PATH=/usr/bin:/bin HOME="$home" \
   ../prefix/bin/kelvara --headless --script scripts/menu.txt --settings servers.json --seed 1 >/dev/null 2>&1)
records_dir="$prefix/share/$app_id"
[ -s "$records_dir/records.sqlite" ] || fail "the records are not in $records_dir"
[ ! -e "$prefix/share/kelvara/records.sqlite" ] || fail "the old records were not moved"
[ -s "$work/state/kelvara/analytics.jsonl" ] || fail "the record of play is not in XDG_STATE_HOME"
[ ! -e "$records_dir/analytics.jsonl" ] || fail "the record of play is among the records"
rm -rf "$records_dir"
rm -f "$elsewhere/out/menu.json"
(cd "$elsewhere" && env -i "${sanitizer_env[@]}" "${xdg_env[@]}" PATH=/usr/bin:/bin HOME="$home" \
   ../prefix/bin/kelvara --headless --offline --script scripts/menu.txt --seed 1 >/dev/null 2>&1)
grep -q '"scene":"SceneMenu"' "$elsewhere/out/menu.json" || fail "removing the records' folder broke the game"

# An offline run to the menu and the map warns of nothing: the requests it never makes are no fault.
printf 'wait 17\nkey back\nwait 3\ntap 796 260\nwait 6\n' >"$elsewhere/offline.txt"
rm -rf "$elsewhere/quiet"
(cd "$elsewhere" && env -i "${sanitizer_env[@]}" PATH=/usr/bin:/bin HOME="$home" ../prefix/bin/kelvara --headless \
   --offline --script offline.txt --data-dir quiet >/dev/null 2>"$work/offline.log")
! grep -E '^\[kelvara [WE]\]' "$work/offline.log" || fail "an offline run warns"
echo "installed tree OK"
