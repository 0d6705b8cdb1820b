#!/usr/bin/env bash
# One contact sheet per screen shape and language from the screenshots under DIR/<shape>/<lang>/.
set -euo pipefail
dir=${1:?usage: contact_sheets.sh DIR}
command -v montage >/dev/null || { echo "montage (imagemagick) is missing: no sheets" >&2; exit 0; }
for shape in "$dir"/*/; do
  for lang in "$shape"*/; do
    name=$(basename "$shape")-$(basename "$lang")
    montage -label '%t' -pointsize 14 -background '#333' -fill white "$lang"*.png -geometry 480x+6+6 -tile 6x \
      "$dir/sheet-$name.png"
    echo "$dir/sheet-$name.png"
  done
done
