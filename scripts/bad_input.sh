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

# 9. Files players share: nesting, numbers at the ends of their types, names that are paths.
deep() { python3 -c "import sys; d=int(sys.argv[1]); sys.stdout.write(sys.argv[2].replace('@', '['*d + ']'*d))" "$@"; }
deep 200000 '[{"frame":1,"type":"click","object":@}]' > "$work/nested.json"
run input-nested-200000 "${short[@]}" --input "$work/nested.json"
deep 200000 '{"scene":"MainMenu","frames":2,"expect":@}' > "$work/nested.scenario.json"
run scenario-nested-200000 --check-scenario "$work/nested.scenario.json"
run input-wheel-INT_MIN "${short[@]}" --input "$(file wheel.json '[{"frame":1,"type":"wheel","ticks":-2147483648}]')"
run input-wheel-overflow "${short[@]}" --input "$(file wheel2.json '[{"frame":1,"type":"wheel","ticks":2147483647},{"frame":1,"type":"wheel","ticks":1}]')"
run input-mouse-3e38 "${short[@]}" --input "$(file mouse.json '[{"frame":1,"type":"mouseMotion","dx":3e38,"dy":0}]')"
run recording-screen-2^32+1 "${short[@]}" --input "$(file screen.json '{"recording":{"screen":[4294967297,4294967297]},"events":[]}')"
run recording-scene-etc-passwd --headless --frames 3 --input "$(file passwd.json '{"recording":{"scene":"../../../../../../etc/passwd"},"events":[]}')"
run scene-etc-passwd "${short[@]}" --scene /etc/passwd
s=$(file sc-path.scenario.json '{"scene": "../../../../etc/passwd.json", "frames": 1}')
run scenario-scene-above "${short[@]}" --check-scenario "$s"

# 10. Size: 16 MB of nesting in each 16 MB reader, scenes of too many objects, a huge window.
head -c $((16 << 20)) /dev/zero | tr '\0' '[' > "$work/brackets.json"
run scene-16MB-brackets "${short[@]}" --scene "$work/brackets.json"
run input-16MB-brackets "${short[@]}" --input "$work/brackets.json"
run scenario-16MB-brackets --check-scenario "$work/brackets.json"
python3 -c 'import json; print(json.dumps({"objects": [{"name": "O%d" % i} for i in range(600000)]}))' > "$work/600k.json"
run scene-600k-objects "${short[@]}" --scene "$work/600k.json"
python3 -c 'import json; print(json.dumps({"objects": [{"name": "B%d" % i, "position": [i % 100, i // 100, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]} for i in range(50000)]}))' > "$work/50k-boxes.json"
run scene-50k-boxes "${short[@]}" --scene "$work/50k-boxes.json"
run size-16384x16384 --size 16384x16384 --frames 1

# 11. Names nobody knows, keys given twice, files that are no files, a store's version.
run input-key-NoSuchKey "${short[@]}" --input "$(file key.json '[{"frame":1,"type":"keyDown","key":"NoSuchKey"}]')"
run input-key-W\\0X "${short[@]}" --input "$(file key0.json '[{"frame":1,"type":"keyDown","key":"W\\u0000X"}]')"
run input-button-unknown "${short[@]}" --input "$(file vb.json '[{"frame":1,"type":"virtualButtonDown","name":"Fier"}]')"
mkdir -p "$work/controls-fifo.data" && mkfifo "$work/controls-fifo.data/PadPad.ini"
run controls-fifo "${short[@]}" --scene SnowArena --input "$work/connect.json"
mkdir -p "$work/ads-directory.data/ads.json"
run ads-directory "${short[@]}"
mkdir -p "$work/ads-link-dev-zero.data" && ln -s /dev/zero "$work/ads-link-dev-zero.data/ads.json"
run ads-link-dev-zero "${short[@]}"
data ads-misspelt '{"fillrate": 0.5}' ads.json
run ads-misspelt "${short[@]}"
run scene-key-twice "${short[@]}" --scene "$(file twice.json '{"objects": [{"name": "A", "name": "B"}]}')"
data prefs-key-twice '{"format":"yulefire-preferences","version":1,"values":{"HighScore":{"int":1},"HighScore":{"int":2}}}' preferences.json
run prefs-key-twice "${short[@]}"
run scenario-key-twice --check-scenario "$(file twice.scenario.json '{"scene": "MainMenu", "frames": 1, "frames": 2}')"
data prefs-version--5 '{"format":"yulefire-preferences","version":-5,"values":{}}' preferences.json
run prefs-version--5 "${short[@]}"

# 12. Stores that must save and read back: 40,000 keys (0.9 MB compact), the float maximum.
python3 -c 'import json; print(json.dumps({"format": "yulefire-preferences", "version": 1, "values": {"k%d" % i: {"int": 1} for i in range(40000)}}, separators=(",", ":")))' > "$work/40k.json"
mkdir -p "$work/prefs-40k-keys.data" && cp "$work/40k.json" "$work/prefs-40k-keys.data/preferences.json"
run prefs-40k-keys "${short[@]}" --input "$work/pref.json"
saved=$(grep -c '"HighScore":{"int":5}' "$work/prefs-40k-keys.data/preferences.json" 2>/dev/null)
echo "| prefs-40k-keys: the store | - | - | - | $(stat -c %s "$work/prefs-40k-keys.data/preferences.json") bytes, HighScore 5 saved: ${saved:-0} |"
data prefs-float-max '{"format":"yulefire-preferences","version":1,"values":{"lookSense":{"float":3.4028235e38}}}' preferences.json
run prefs-float-max "${short[@]}" --input "$work/pref.json"
kept=$(grep -c lookSense "$work/prefs-float-max.data/preferences.json" 2>/dev/null)
echo "| prefs-float-max: the store | - | - | - | lookSense kept: ${kept:-0}; set aside: $(ls "$work/prefs-float-max.data" | grep -c corrupt) |"

# 13. Ended from outside: SIGTERM mid-run leaves whole trace lines and a dump; the run length.
mkdir -p "$work/sigterm.data"
timeout -s TERM 2 "$game" --data-dir "$work/sigterm.data" --headless --scene SnowArena --seconds 3600 \
  --trace "$work/term.jsonl" --dump "$work/term-dump.json" > /dev/null 2>&1
code=$?
torn=$(python3 -c 'import json,sys
bad = 0
for line in open(sys.argv[1], "rb").read().split(b"\n")[:-1]:
    try: json.loads(line)
    except Exception: bad += 1
print(bad)' "$work/term.jsonl" 2>/dev/null || echo "no trace")
dumped=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["time"]["frameCount"])' "$work/term-dump.json" 2>/dev/null || echo none)
echo "| sigterm-mid-run | $code | 2 | - | trace lines torn: $torn; dump after frame: $dumped |"
run frames-100000001 --headless --frames 100000001

# 14. Two games on one data directory, the one without the lock scoring higher.
mkdir -p "$work/pair.data"
printf '[{"frame": 1, "type": "preference", "key": "HighScore", "value": 10}]' > "$work/low.json"
printf '[{"frame": 1, "type": "preference", "key": "HighScore", "value": 500}]' > "$work/high.json"
"$game" --data-dir "$work/pair.data" --headless --scene SnowArena --seconds 120 --input "$work/low.json" > /dev/null 2>&1 &
first=$!
sleep 0.5
run pair "${short[@]}" --input "$work/high.json"
wait $first
stored=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["values"]["HighScore"]["int"])' "$work/pair.data/preferences.json" 2>/dev/null || echo none)
echo "| pair: the store | - | - | - | HighScore after both: $stored (500 expected) |"
