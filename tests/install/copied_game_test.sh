#!/usr/bin/env bash
# The game copied out of its build tree finds the data copied beside it, and says where it looked
# when there is none: copied_game_test.sh GAME ASSETS
set -euo pipefail
game=$1; assets=$2
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

# A folder holding the game and its data, with a scene only this copy has: the run must read the
# copy's data, not the tree the game was built from.
mkdir -p "$work/yulefire"
cp "$game" "$work/yulefire/yulefire"
cp -r "$assets" "$work/yulefire/assets"
cat > "$work/yulefire/assets/scenes/CopiedOnly.json" <<'SCENE'
{"name": "CopiedOnly", "objects": [{"name": "OnlyInTheCopy"}]}
SCENE
"$work/yulefire/yulefire" --headless --scene CopiedOnly --frames 5 --data-dir "$work/data" \
  --dump "$work/dump.json" > "$work/run.log" 2>&1 || { cat "$work/run.log"; echo "the copy did not run its own scene"; exit 1; }
grep -q OnlyInTheCopy "$work/dump.json" || { echo "the dump lacks the copy's object"; exit 1; }
"$work/yulefire/yulefire" --headless --scene SnowArena --seconds 1 --data-dir "$work/data" > "$work/run.log" 2>&1 \
  || { cat "$work/run.log"; echo "the copy did not play the arena"; exit 1; }

# The game alone: a clear error naming every folder it tried, and a failing exit code.
mkdir -p "$work/alone"
cp "$game" "$work/alone/yulefire"
if "$work/alone/yulefire" --headless --frames 1 --data-dir "$work/data" > "$work/alone.log" 2>&1; then
  echo "the game ran without its data"; exit 1
fi
grep -q "looked in: $work/alone/assets, $work/share/games/yulefire" "$work/alone.log" \
  || { cat "$work/alone.log"; echo "the error does not name the folders tried"; exit 1; }

# A named folder wins, and a wrong one is an error, not a silent fallback.
"$work/alone/yulefire" --assets "$work/yulefire/assets" --headless --scene CopiedOnly --frames 2 \
  --data-dir "$work/data" > /dev/null 2>&1 || { echo "--assets was not used"; exit 1; }
if YULEFIRE_ASSETS_DIR="$work/nowhere" "$game" --headless --frames 1 --data-dir "$work/data" > "$work/env.log" 2>&1; then
  echo "a wrong YULEFIRE_ASSETS_DIR was ignored"; exit 1
fi
grep -q "looked in: $work/nowhere;" "$work/env.log" || { cat "$work/env.log"; exit 1; }
echo "copied game: ok"
