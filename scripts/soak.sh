#!/usr/bin/env bash
# The player bot plays the snow arena round after round (it restarts on victory and on defeat)
# in the sanitizer build for MINUTES of wall time, in one process, then reports: rounds,
# victories, defeats, kills, the process's peak memory after its first round and at the end,
# and once a minute of wall time (a timer that runs across rounds, never restarted by them) the
# memory in use, the peak and the number of objects in the scene, with the growth of the memory
# in use from the first sample after warm-up to the last; and any sanitizer report or warning.
# The default difficulty is 3; and since the bot wins most rounds even there, a schedule of
# heavy blows (the player's TakeDamage, every 60,000 frames, about 17 minutes of game time)
# ends some rounds in defeat, so the defeat, the game over dialog and the restart after it are
# soaked as well as victories.
# YF_SOAK_ASAN_OPTIONS, when set, replaces the soak's own sanitizer options (ASAN_OPTIONS).
# Usage: soak.sh MINUTES [DIFFICULTY 0..3, default 3] [SEED, default 1]
# Builds build-asan first when its game is missing (YF_SOAK_BUILD=DIR picks another build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:?usage: soak.sh MINUTES [DIFFICULTY] [SEED]}
difficulty=${2:-3}
seed=${3:-1}
build=${YF_SOAK_BUILD:-$root/build-asan}
game="$build/src/yulefire"
if [ ! -x "$game" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYF_SANITIZE=ON -DYF_BUILD_BENCH=OFF > /dev/null
  cmake --build "$build" -j4 --target yulefire
fi
out=$(mktemp -d)
mkdir -p "$out/data"
# The difficulty stored the way the menu stores it, so the level reads it.
printf '[{"frame": 1, "type": "preference", "key": "Difficulty", "value": %d}]\n' "$difficulty" > "$out/difficulty.json"
"$game" --headless --scene MainMenu --frames 1 --data-dir "$out/data" --input "$out/difficulty.json" > /dev/null

python3 -c 'import json; print(json.dumps([{"frame": f, "type": "call", "object": "Player", "operation": "TakeDamage",
  "argument": 100000} for f in range(60000, 50000000, 60000)]))' > "$out/blows.json"

# A run far longer than the soak; it is stopped when the time is up. The sanitizer holds freed
# memory back in a quarantine (256 MB by default) to catch late uses of it; filling that up
# would read as growth for the first hours, so it is bounded to 16 MB, still enough to catch
# a use of memory freed within the last many frames. Its allocator also keeps the pages of
# freed memory for each size of block, never giving them back, so the memory in hand creeps
# up as the rounds' largest moments differ; it gives free pages back every 5 s instead.
started=$(date +%s)
ASAN_OPTIONS=${YF_SOAK_ASAN_OPTIONS:-detect_leaks=0:quarantine_size_mb=16:allocator_release_to_os_interval_ms=5000} \
  "$game" --headless --bot --scene SnowArena --seed "$seed" --seconds 1000000 --status-every 600 --input "$out/blows.json" \
  --data-dir "$out/data" > "$out/stdout.txt" 2> "$out/stderr.txt" &
pid=$!
peak() { awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2> /dev/null || echo 0; }
in_use() { awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2> /dev/null || echo 0; }
end_at=$(( started + minutes * 60 ))
# The first peak is taken once a whole round has been played and the level loaded again (the
# level's largest moments and its reload are then in it), and a minute in at the earliest.
# Besides, once a minute of wall time: the memory in use, the peak, the scene's objects (from
# the game's last status line) and the rounds so far.
start_kb=""
start_min=0
next_sample=$(( started + 60 ))
minute=0
samples=()
objects_now() { grep -a '^status:' "$out/stdout.txt" | tail -1 | sed -n 's/.*, \([0-9]*\) objects$/\1/p'; }
while [ "$(date +%s)" -lt "$end_at" ] && kill -0 "$pid" 2> /dev/null; do
  now=$(date +%s)
  rounds_seen=$(grep -c '^bot round' "$out/stdout.txt" || true)
  if [ -z "$start_kb" ] && [ "$rounds_seen" -ge 1 ] && [ "$now" -ge $(( started + 60 )) ]; then
    start_kb=$(peak)
    start_min=$(( (now - started + 30) / 60 ))
  fi
  if [ "$now" -ge "$next_sample" ]; then
    minute=$(( minute + 1 ))
    samples+=("$minute $rounds_seen $(in_use) $(peak) $(objects_now)")
    next_sample=$(( next_sample + 60 ))
  fi
  sleep 1
done
[ -n "$start_kb" ] || start_kb=$(peak)
alive=yes
kill -0 "$pid" 2> /dev/null || alive=no
end_kb=$(peak)
kill "$pid" 2> /dev/null || true
wait "$pid" 2> /dev/null || true

rounds=$(grep -c '^bot round' "$out/stdout.txt" || true)
victories=$(grep -c '^bot round .*: victory' "$out/stdout.txt" || true)
defeats=$(grep -c '^bot round .*: defeat' "$out/stdout.txt" || true)
kills=$(awk '/^bot round/ { for (i = 1; i <= NF; ++i) if ($i == "kills,") k += $(i - 1) } END { print k + 0 }' "$out/stdout.txt")
reports=$(grep -cE 'runtime error|AddressSanitizer|LeakSanitizer|warning' "$out/stderr.txt" || true)
echo "soak: $minutes min of wall time, difficulty $difficulty, seed $seed"
echo "rounds $rounds, victories $victories, defeats $defeats, kills $kills"
echo "game time played: $(grep -a '^status:' "$out/stdout.txt" | tail -1 | sed -n 's/.*game time \([0-9.]*\) s.*/\1 s/p')"
echo "peak memory: $start_kb kB after the first round ($start_min min in), $end_kb kB at the end ($(awk -v a="$start_kb" -v b="$end_kb" 'BEGIN { if (a > 0) printf "%+.1f %%", (b - a) * 100 / a; else print "?" }'))"
if [ "${#samples[@]}" -ge 1 ]; then
  echo "| minute | rounds | memory in use kB | peak kB | objects |"
  echo "|---|---|---|---|---|"
  for line in "${samples[@]}"; do
    read -r m r u p o <<< "$line"
    echo "| $m | $r | $u | $p | ${o:-?} |"
  done
  # Warm-up: the first minute after the first round ended (or the second minute).
  warm=""
  for line in "${samples[@]}"; do
    read -r m r u p o <<< "$line"
    if [ "$r" -ge 1 ] && [ "$m" -ge 2 ]; then warm=$u; warm_min=$m; break; fi
  done
  read -r m r u p o <<< "${samples[${#samples[@]}-1]}"
  if [ -n "$warm" ]; then
    echo "memory in use from minute $warm_min to minute $m: $warm kB to $u kB ($(awk -v a="$warm" -v b="$u" 'BEGIN { printf "%+.1f %%", (b - a) * 100 / a }'))"
  fi
fi
echo "still running at the end: $alive; sanitizer reports and warnings: $reports"
if [ "$reports" != 0 ]; then head -40 "$out/stderr.txt"; fi
rm -rf "$out"
[ "$reports" = 0 ] && [ "$alive" = yes ]
