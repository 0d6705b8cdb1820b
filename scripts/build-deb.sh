#!/usr/bin/env bash
# Builds the Debian packages (the program and its data) from the working tree into build/deb/,
# checks them with lintian, and tries the packaged program: unpacked into a scratch folder, it must
# print its version and play headless to the menu. The test suite is left to scripts/test.sh
# (DEB_BUILD_OPTIONS=nocheck by default; set DEB_BUILD_OPTIONS yourself to run it inside the
# package build).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/install-deps.sh
for tool in dpkg-buildpackage:dpkg-dev lintian:lintian; do
  command -v "${tool%%:*}" >/dev/null || {
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get install -y -q --no-install-recommends "${tool##*:}"
  }
done

version=$(dpkg-parsechangelog -S Version)
out=$root/build/deb
src=$out/kelvara-$version
rm -rf "$out"
mkdir -p "$src"
# The files git knows (committed or not yet), never a build folder.
git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$src"

export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-nocheck parallel=$(nproc)}"
(cd "$src" && dpkg-buildpackage -b -us -uc)
deb=$(ls "$out"/kelvara_"$version"_*.deb)
data=$out/kelvara-data_"$version"_all.deb
echo "built $deb and $data"

# Errors, warnings and pedantic remarks fail the build; informational tags are shown.
lintian --pedantic --info --fail-on error,warning,pedantic --tag-display-limit 0 "$out"/kelvara_"$version"_*.changes

try=$out/try
mkdir -p "$try/home" "$try/elsewhere"
dpkg-deb -x "$deb" "$try/root"
dpkg-deb -x "$data" "$try/root"
# The font packages kelvara-data depends on, where its relative links expect them.
ln -s /usr/share/fonts "$try/root/usr/share/fonts"
"$try/root/usr/games/kelvara" --version
printf 'wait 17\nkey back\nwait 3\ndump menu.json\n' >"$try/elsewhere/menu.txt"
(cd "$try/elsewhere" && env -i PATH=/usr/bin:/bin HOME="$try/home" \
  ../root/usr/games/kelvara --headless --offline --script menu.txt --trace trace.jsonl --data-dir data \
  --strict-assets >/dev/null 2>&1)
grep -q '"scene":"SceneMenu"' "$try/elsewhere/menu.json"
# The data package's font links resolve to this machine's font packages (Depends of kelvara-data).
! grep -q '"ev":"missing_asset"' "$try/elsewhere/trace.jsonl"
echo "the packaged program plays to the menu with every asset it asks for"
