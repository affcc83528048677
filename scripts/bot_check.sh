#!/usr/bin/env bash
# The player bot plays three minutes of game time on Easy (tests/scenarios/bot/), twice with the
# same seed: both runs must pass with no sanitizer report and no warning, and their dumps must
# be byte-identical. Usage: bot_check.sh [BUILD_DIR] (default build-asan).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-asan}
game="$build/src/yulefire"
scenario="$root/tests/scenarios/bot/bot_plays_three_easy_minutes.scenario.json"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for run in 1 2; do
  if ! ASAN_OPTIONS=detect_leaks=1 "$game" --check-scenario "$scenario" --dump "$out/dump$run.json" \
      > "$out/out$run.txt" 2> "$out/err$run.txt"; then
    cat "$out/out$run.txt" "$out/err$run.txt"
    echo "bot check: run $run failed"
    exit 1
  fi
  if grep -E "runtime error|AddressSanitizer|LeakSanitizer" "$out/err$run.txt"; then
    echo "bot check: run $run has a sanitizer report"
    exit 1
  fi
done
if ! cmp "$out/dump1.json" "$out/dump2.json"; then
  echo "bot check: two runs with the same seed ended in different dumps"
  exit 1
fi
echo "bot check: two runs of three minutes, same dump; $(python3 -c "import json,sys; b=json.load(open(sys.argv[1]))['bot']; print(f\"{b['kills']} kills, {b['rounds']} rounds ({b['victories']} won)\")" "$out/dump1.json" 2>/dev/null || true)"
