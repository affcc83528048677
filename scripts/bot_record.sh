#!/usr/bin/env bash
# The player bot's record: ROUNDS rounds (default 20) of the snow arena on each difficulty,
# headless, as a table of victories, defeats, mean score, mean kills and mean round time.
# The four runs go side by side (four cores).
# Usage: bot_record.sh [ROUNDS] [BUILD_DIR, default build] [SEED, default 1]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-20}
build=${2:-$root/build}
seed=${3:-1}
game="$build/src/yulefire"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
echo "| Difficulty | Rounds | Victories | Defeats | Mean score | Mean kills | Mean round (game s) |"
echo "|---|---|---|---|---|---|---|"
names=(Easy Normal Hard Insane)
# The four difficulties play side by side, each in its own data directory; a run ends at its
# ROUNDSth round (a round lasts up to about half an hour of game time; the cap is far past that).
for d in 0 1 2 3; do
  mkdir -p "$out/data$d"
  # The difficulty stored as the menu stores it.
  printf '[{"frame": 1, "type": "preference", "key": "Difficulty", "value": %d}]\n' "$d" > "$out/difficulty$d.json"
  "$game" --headless --scene MainMenu --frames 1 --data-dir "$out/data$d" --input "$out/difficulty$d.json" > /dev/null
  "$game" --headless --bot --bot-rounds "$rounds" --scene SnowArena --seed "$seed" --seconds $((rounds * 2400)) \
    --data-dir "$out/data$d" --dump "$out/d$d.json" > /dev/null &
done
wait
for d in 0 1 2 3; do
  python3 - "$out/d$d.json" "$rounds" "${names[$d]}" <<'PY'
import json, sys
dump, n, name = json.load(open(sys.argv[1])), int(sys.argv[2]), sys.argv[3]
r = dump["bot"]["roundList"][:n]
v = sum(1 for x in r if x["victory"])
mean = lambda k: sum(x[k] for x in r) / len(r) if r else 0
print(f"| {name} | {len(r)} | {v} | {len(r) - v} | {mean('score'):.0f} | {mean('kills'):.1f} | {mean('gameSeconds'):.1f} |")
PY
done
