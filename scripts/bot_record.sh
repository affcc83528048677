#!/usr/bin/env bash
# The player bot's record: ROUNDS rounds (default 20) of the snow arena on each difficulty,
# headless, as a table per skill of victories, defeats, mean score, mean kills and the mean
# round (game seconds and minutes; a defeat's round is how long the bot survived).
# The four difficulties of a skill go side by side (four cores); the skills one after another.
# Usage: bot_record.sh [ROUNDS] [BUILD_DIR, default build] [SEED, default 1] [SKILLS, default expert]
#   SKILLS: expert, novice, or both ("novice,expert" also works).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-20}
build=${2:-$root/build}
seed=${3:-1}
skills=${4:-expert}
[ "$skills" = both ] && skills=novice,expert
game="$build/src/yulefire"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
names=(Easy Normal Hard Insane)
for skill in ${skills//,/ }; do
  case "$skill" in novice|expert) ;; *) echo "unknown skill '$skill' (novice, expert or both)" >&2; exit 2 ;; esac
  echo
  echo "Skill: $skill ($rounds rounds a difficulty, seed $seed)"
  echo
  echo "| Difficulty | Rounds | Victories | Defeats | Mean score | Mean kills | Mean round (game s) | Mean round (game min) |"
  echo "|---|---|---|---|---|---|---|---|"
  # The four difficulties play side by side, each in its own data directory; a run ends at its
  # ROUNDSth round (a round lasts up to about half an hour of game time; the cap is far past that).
  for d in 0 1 2 3; do
    mkdir -p "$out/$skill$d"
    # The difficulty stored as the menu stores it.
    printf '[{"frame": 1, "type": "preference", "key": "Difficulty", "value": %d}]\n' "$d" > "$out/difficulty$d.json"
    "$game" --headless --scene MainMenu --frames 1 --data-dir "$out/$skill$d" --input "$out/difficulty$d.json" > /dev/null
    "$game" --headless --bot --bot-skill "$skill" --bot-rounds "$rounds" --scene SnowArena --seed "$seed" \
      --seconds $((rounds * 2400)) --data-dir "$out/$skill$d" --dump "$out/$skill$d.json" > /dev/null &
  done
  wait
  for d in 0 1 2 3; do
    python3 - "$out/$skill$d.json" "$rounds" "${names[$d]}" <<'PY'
import json, sys
dump, n, name = json.load(open(sys.argv[1])), int(sys.argv[2]), sys.argv[3]
r = dump["bot"]["roundList"][:n]
v = sum(1 for x in r if x["victory"])
mean = lambda k: sum(x[k] for x in r) / len(r) if r else 0
print(f"| {name} | {len(r)} | {v} | {len(r) - v} | {mean('score'):.0f} | {mean('kills'):.1f} | "
      f"{mean('gameSeconds'):.1f} | {mean('gameSeconds') / 60:.1f} |")
PY
  done
done
