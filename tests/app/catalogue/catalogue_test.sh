#!/bin/bash
# The catalogue of games from other tables: a seventeenth game's row is all the catalogue needs to
# count it, place it and name its first screen; broken tables stop the build with the row at fault.
#   catalogue_test.sh SOURCE_DIR COMPILER WORK_DIR
set -euo pipefail
src=$1 cxx=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
table=$src/assets/games/games.tsv

generate() {  # table out-dir
    cmake -DTABLE="$1" -DOUT="$2" -P "$src/cmake/GameCatalogue.cmake"
}
fails() {  # name, the message expected, then the table's text on stdin
    local name=$1 expected=$2
    cat > "$work/$name.tsv"
    if generate "$work/$name.tsv" "$work/$name" > "$work/$name.log" 2>&1; then
        echo "FAIL: $name: a broken table was read"; exit 1
    fi
    grep -q "$expected" "$work/$name.log" || { echo "FAIL: $name: no \"$expected\" in:"; cat "$work/$name.log"; exit 1; }
}

# A seventeenth game, one screen, near the top of the map.
{ cat "$table"; printf 'SceneBermain17\t17\t240,1980\t240,2120\t290,2190\t70\t55\tkite\tgame.kite\tgame\tgame17tag1\tany\tcorner\t0.5\tyes\tnone\n'; } > "$work/seventeen.tsv"
generate "$work/seventeen.tsv" "$work/seventeen"
cat > "$work/seventeen.cpp" <<'CPP'
#include <string_view>
#include "catalogue/GameCatalogue.h"
using namespace catalogue;
static_assert(kGameCount == 17 && kScreenCount == 18);
static_assert(game(17)->stars == 55 && game(17)->button.x == 240 && game(17)->button.y == 1980);
static_assert(game(17)->popup.y - game(17)->lower == 2050);
static_assert(std::string_view(game(17)->screen) == "SceneBermain17");
static_assert(std::string_view(game(17)->icon) == "kite" && std::string_view(game(17)->nameKey) == "game.kite");
static_assert(row("SceneBermain17").fade == 0.5f && row("SceneBermain17").music == Music::GameTheme);
// Game 2's second screen is no game of its own; game 16 stays where it was.
static_assert(!row("SceneBermain02B").first && game(2) == &row("SceneBermain02A"));
static_assert(game(16)->stars == 50 && game(16)->lower == 70 && game(18) == nullptr && game(0) == nullptr);
int main() {}
CPP
"$cxx" -std=c++20 -fsyntax-only -I"$work/seventeen/catalogue-data" "$work/seventeen.cpp"
grep -q '#include "scenes/games/SceneBermain17.h"' "$work/seventeen/catalogue-screens/catalogue/GameScreens.h"
grep -q '{SceneBermain17::kRow.name, &SceneBermain17::scene}' "$work/seventeen/catalogue-screens/catalogue/GameScreens.h"

row17='SceneBermain17\t17\t240,1980\t240,2120\t290,2190\t70\t55\tkite\tgame.kite'
{ cat "$table"; printf "$row17\\tgame\\tgame17tag1\\tany\\tcorner\\t0.5\\tyes\\n"; } | fails short "15 columns, not 16"
{ cat "$table"; printf "$row17\\tdisco\\tgame17tag1\\tany\\tcorner\\t0.5\\tyes\\tnone\\n"; } | fails music 'music "disco" is none of'
{ cat "$table"; printf 'SceneBermain17\t17\t-\t-\t-\t-\t-\t-\t-\tgame\t-\tany\tcorner\t0.5\tyes\tnone\n'; } |
    fails unplaced "has no place on the"

# Numbering: a game out of order or a game's screens apart do not compile.
{ cat "$table"; printf 'SceneBermain18\t18\t240,1980\t240,2120\t290,2190\t70\t55\tkite\tgame.kite\tgame\t-\tany\tcorner\t0.5\tyes\tnone\n'; } > "$work/gap.tsv"
generate "$work/gap.tsv" "$work/gap"
echo '#include "catalogue/GameCatalogue.h"' > "$work/gap.cpp"
if "$cxx" -std=c++20 -fsyntax-only -I"$work/gap/catalogue-data" "$work/gap.cpp" 2> "$work/gap.log"; then
    echo "FAIL: game 18 after game 16 was taken"; exit 1
fi
grep -q "games must be numbered 1 up" "$work/gap.log"
echo "catalogue: all cases pass"
