#!/bin/bash
# The catalogue of games from other tables: one more game's row is all the catalogue needs to
# count it, place it and name its first screen; broken tables stop the build with the row at fault.
#   catalogue_test.sh SOURCE_DIR COMPILER WORK_DIR
set -euo pipefail
src=$1 cxx=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
table=$src/assets/games/games.tsv
# The games and the screens the table has now; the new game comes after them.
games=$(awk -F'\t' '!/^#/ && NF > 1 && $1 != "screen" && $3 != "-" { n++ } END { print n }' "$table")
screens=$(awk -F'\t' '!/^#/ && NF > 1 && $1 != "screen" { n++ } END { print n }' "$table")
next=$((games + 1))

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
row() {  # game number, then the columns from music on
    local n=$1; shift
    printf 'SceneBermain%s\t%s\t240,1980\t240,2120\t290,2190\t70\t99\tkite\tgame.kite' "$n" "$n"
    printf '\t%s' "$@"
    printf '\n'
}

{ cat "$table"; row $next game "game${next}tag1" any corner 0.5 yes none; } > "$work/more.tsv"
generate "$work/more.tsv" "$work/more"
cat > "$work/more.cpp" <<CPP
#include <string_view>
#include "catalogue/GameCatalogue.h"
using namespace catalogue;
static_assert(kGameCount == $next && kScreenCount == $screens + 1);
static_assert(game($next)->stars == 99 && game($next)->button.x == 240 && game($next)->button.y == 1980);
static_assert(game($next)->popup.y - game($next)->lower == 2050);
static_assert(std::string_view(game($next)->screen) == "SceneBermain$next");
static_assert(std::string_view(game($next)->icon) == "kite" && std::string_view(game($next)->nameKey) == "game.kite");
static_assert(row("SceneBermain$next").fade == 0.5f && row("SceneBermain$next").music == Music::GameTheme);
// Game 2's second screen is no game of its own; the games before stay as they were.
static_assert(!row("SceneBermain02B").first && game(2) == &row("SceneBermain02A"));
static_assert(game(1)->stars == 0 && game($games)->first && game($next + 1) == nullptr && game(0) == nullptr);
int main() {}
CPP
"$cxx" -std=c++20 -fsyntax-only -I"$work/more/catalogue-data" "$work/more.cpp"
grep -q "#include \"scenes/games/SceneBermain$next.h\"" "$work/more/catalogue-screens/catalogue/GameScreens.h"
grep -q "{SceneBermain$next::kRow.name, &SceneBermain$next::scene}" "$work/more/catalogue-screens/catalogue/GameScreens.h"

{ cat "$table"; row $next game "game${next}tag1" any corner 0.5 yes; } | fails short "15 columns, not 16"
{ cat "$table"; row $next disco "game${next}tag1" any corner 0.5 yes none; } | fails music 'music "disco" is none of'
{ cat "$table"; printf 'SceneBermain%s\t%s\t-\t-\t-\t-\t-\t-\t-\tgame\t-\tany\tcorner\t0.5\tyes\tnone\n' $next $next; } |
    fails unplaced "has no place on the"

# Numbering: a game number skipped does not compile.
{ cat "$table"; row $((next + 1)) game - any corner 0.5 yes none; } > "$work/gap.tsv"
generate "$work/gap.tsv" "$work/gap"
echo '#include "catalogue/GameCatalogue.h"' > "$work/gap.cpp"
if "$cxx" -std=c++20 -fsyntax-only -I"$work/gap/catalogue-data" "$work/gap.cpp" 2> "$work/gap.log"; then
    echo "FAIL: game $((next + 1)) after game $games was taken"; exit 1
fi
grep -q "games must be numbered 1 up" "$work/gap.log"
echo "catalogue: all cases pass"
