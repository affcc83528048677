#!/usr/bin/env bash
# Runs the game on hostile or unlucky input, one case a line, and prints a table: exit code,
# wall time, peak memory and the first message. No case may abort (134), hang (the 120 s
# timeout, 124), grow without bound or exit 0 without a word.
#   scripts/bad_input.sh [BUILD_DIR]   (default build/; build it first with scripts/build.sh)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build}/src/yulefire
[ -x "$game" ] || { echo "no game at $game; build it first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "| case | exit | seconds | peak MB | first message |"
echo "|---|---|---|---|---|"
# run NAME ARGS...: a fresh data directory $work/NAME.data (prepared by `prep` beforehand).
run() {
  local name=$1; shift
  local data="$work/$name.data"
  mkdir -p "$data"
  local start=$(date +%s.%N)
  timeout 120 /usr/bin/time -f '%M' -o "$work/$name.rss" "$game" --data-dir "$data" "$@" \
    > "$work/$name.out" 2> "$work/$name.err"
  local code=$?
  local took=$(echo "$(date +%s.%N) - $start" | bc)
  local rss=$(( $(tail -1 "$work/$name.rss" 2>/dev/null || echo 0) / 1024 ))
  # The first error if there is one, else the first line on stderr, else on stdout.
  local msg=$( (grep -a -m1 -E '^(error|input|yulefire):' "$work/$name.err" || grep -a -v '^Command exited' "$work/$name.err" |
               head -1) | tr -d '\n' | LC_ALL=C tr -c '[:print:]' '?' | cut -c1-160)
  [ -n "$msg" ] || msg="(stdout) $(grep -a -v '^PASS' "$work/$name.out" | head -2 | tr '\n' ' ' | cut -c1-160)"
  printf '| %s | %s | %.2f | %s | %s |\n' "$name" "$code" "$took" "$rss" "${msg//|/\\|}"
}
data() { mkdir -p "$work/$1.data"; printf "$2" > "$work/$1.data/$3"; }
file() { printf "$2" > "$work/$1"; echo "$work/$1"; }
short=(--headless --frames 30)

# 1. A preferences store of the wrong shape.
data prefs-format-int '{"format":1,"version":1,"values":{}}' preferences.json
run prefs-format-int "${short[@]}"
data prefs-null 'null' preferences.json
run prefs-null "${short[@]}"
data prefs-huge-int '{"format":"yulefire-preferences","version":1,"values":{"HighScore":{"int":18446744073709551615}}}' preferences.json
run prefs-huge-int "${short[@]}"

# 2. Bytes that are not UTF-8 on their way to the dump and the trace.
run scene-byte-0x91 "${short[@]}" --scene "$(file odd.json '\x91')" --dump "$work/d1.json" --trace "$work/t1.jsonl"
run scene-name-0xFF "${short[@]}" --scene "$(printf 'Snow\xffArena')" --dump "$work/d2.json"
data controls-0xFF 'Fire=\xff,,False,1\n' PadPad.ini
run controls-0xFF "${short[@]}" --scene SnowArena --dump "$work/d3.json" \
  --input "$(file connect.json '[{"frame": 1, "type": "controllerConnected", "name": "Pad Pad"}]')"

# 3. Memory: a controls file of bad lines at the size limit, a long run without --trace.
mkdir -p "$work/controls-bad-lines.data"
yes 'Fire=x,,False,1' | head -c 65000 > "$work/controls-bad-lines.data/PadPad.ini"
run controls-bad-lines "${short[@]}" --scene SnowArena --input "$work/connect.json"
yes 'Fire=x,,False,1' | head -c 50000000 > "$work/big.ini"
mkdir -p "$work/controls-50MB.data" && cp "$work/big.ini" "$work/controls-50MB.data/PadPad.ini"
run controls-50MB "${short[@]}" --scene SnowArena --input "$work/connect.json"
run long-run-no-trace --headless --scene SnowArena --seconds 600

# 4. Numbers on the command line.
run dt-1e-50 --headless --dt 1e-50
run seconds-1e300 --headless --seconds 1e300
run scene-empty --headless --scene ""
run frames-word --headless --frames many

# 5. Scenario expectations of the wrong type.
for c in 'occurs:"no"' 'count:"3"' 'after:"soon"'; do
  key=${c%%:*}; val=${c#*:}
  s=$(file "sc-$key.scenario.json" "{\"scene\": \"MainMenu\", \"frames\": 2, \"trace\": [{\"event\": \"sceneLoaded\", \"$key\": $val}]}")
  run "scenario-$key-$val" --check-scenario "$s"
done
s=$(file sc-index.scenario.json '{"scene": "MainMenu", "frames": 2, "expect": [{"object": "Menu", "field": "RectTransform.anchorMin", "index": 4294967296, "equals": 0}]}')
run scenario-index-2^32 --check-scenario "$s"

# 6. Two games on one data directory; a temporary name that is a directory.
mkdir -p "$work/second-game.data"
"$game" --data-dir "$work/second-game.data" --headless --scene SnowArena --seconds 3600 > /dev/null 2>&1 &
first=$!
sleep 1
run second-game "${short[@]}" --input "$(file pref.json '[{"frame": 1, "type": "preference", "key": "HighScore", "value": 5}]')"
kill $first; wait $first 2>/dev/null
mkdir -p "$work/tmp-is-dir.data/preferences.json.tmp"
run tmp-is-dir "${short[@]}" --input "$work/pref.json"
saved=$(grep -c '"HighScore"' "$work/tmp-is-dir.data/preferences.json" 2>/dev/null)
echo "| tmp-is-dir: the store | - | - | - | preferences.json holds HighScore: ${saved:-0} line(s) |"

# 7. Files without end or of any size.
run scene-dev-zero "${short[@]}" --scene /dev/zero
run input-dev-zero "${short[@]}" --input /dev/zero
run scene-directory "${short[@]}" --scene "$work/"
head -c 20000000 /dev/zero | tr '\0' ' ' > "$work/spaces.json"
run scene-20MB "${short[@]}" --scene "$work/spaces.json"

# 8. Level data out of bounds; a long input script.
run position-3.4e38 "${short[@]}" --scene "$(file far.json '{"objects": [{"name": "Far", "position": [3.4e38, 0, 0]}]}')"
run box-size-negative "${short[@]}" --scene "$(file box.json '{"objects": [{"name": "Box", "components": [{"type": "BoxCollider", "size": [1, -1, 1]}]}]}')"
run mass-0 "${short[@]}" --scene "$(file mass.json '{"objects": [{"name": "Ball", "components": [{"type": "Rigidbody", "mass": 0}]}]}')"
run radius-negative "${short[@]}" --scene "$(file ball.json '{"objects": [{"name": "Ball", "components": [{"type": "SphereCollider", "radius": -1}]}]}')"
python3 -c 'import json; print(json.dumps([{"frame": 1 + i * 60000 // 100000, "type": "virtualButtonDown" if i % 2 else "virtualButtonUp", "name": "Fire"} for i in range(100000)]))' > "$work/long.json"
run input-100k-events --headless --frames 60000 --input "$work/long.json"
