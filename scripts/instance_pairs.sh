#!/usr/bin/env bash
# Two games on one data directory, PAIRS times: each stores a high score, one of them while
# the other holds the directory. After both have ended the store must hold the higher score.
# Which one is higher, which one starts first and which one runs longer vary from pair to pair.
#   scripts/instance_pairs.sh [PAIRS] [BUILD_DIR]   (default 100 pairs, build/)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
pairs=${1:-100}
game=${2:-$root/build}/src/yulefire
[ -x "$game" ] || { echo "no game at $game; build it first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
RANDOM=7
score() { printf '[{"frame": 1, "type": "preference", "key": "HighScore", "value": %d}]' "$1" > "$2"; }
lost=0 warned=0 merged=0
for ((i = 1; i <= pairs; i++)); do
  data="$work/data$i"
  a=$((RANDOM % 1000 + 1)) b=$((RANDOM % 1000 + 1))
  score "$a" "$work/a.json"; score "$b" "$work/b.json"
  # 1 to 3 s of arena each; the second starts 0.1 to 0.5 s after the first.
  "$game" --headless --data-dir "$data" --scene SnowArena --seconds $((RANDOM % 3 + 1))0 --dt 0.1 \
    --input "$work/a.json" > "$work/a.out" 2>&1 &
  first=$!
  sleep "0.$((RANDOM % 5 + 1))"
  "$game" --headless --data-dir "$data" --scene SnowArena --seconds $((RANDOM % 3 + 1))0 --dt 0.1 \
    --input "$work/b.json" > "$work/b.out" 2>&1
  wait "$first"
  want=$((a > b ? a : b))
  got=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["values"]["HighScore"]["int"])' \
        "$data/preferences.json" 2>/dev/null || echo none)
  grep -q "in use by another running Yulefire" "$work/a.out" "$work/b.out" && warned=$((warned + 1))
  grep -q "stored this run's higher HighScore" "$work/a.out" "$work/b.out" && merged=$((merged + 1))
  if [ "$got" != "$want" ]; then
    lost=$((lost + 1))
    echo "pair $i: scores $a and $b, the store holds $got" >&2
  fi
done
echo "$pairs pairs: $lost lost the higher score; $warned saw the directory in use; $merged merged a higher score at exit"
[ "$lost" = 0 ]
