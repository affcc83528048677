#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address sanitizer) in their own build directory and
# runs them on their seed corpora.
#   scripts/fuzz.sh [SECONDS]          every target for SECONDS each (default 30)
#   scripts/fuzz.sh TARGET [SECONDS]   one target (scene_loader, controls_file, preferences,
#                                      settings, command_line, input_script, scenario)
# YF_FUZZ_BUILD=0 runs the targets already built (several runs side by side).
# Exits non-zero when a target finds a crash, a leak, a timeout or a broken property; the input
# that did it is kept in $YF_FUZZ_FINDINGS (default build-fuzz/findings).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
all=(scene_loader controls_file preferences settings command_line input_script scenario)
targets=("${all[@]}")
if [[ $# -ge 1 && ! $1 =~ ^[0-9]+$ ]]; then
  [[ " ${all[*]} " == *" $1 "* ]] || { echo "unknown fuzz target '$1' (one of: ${all[*]})" >&2; exit 2; }
  targets=("$1"); shift
fi
seconds=${1:-30}
build=${YF_FUZZ_BUILD_DIR:-$root/build-fuzz}
findings=${YF_FUZZ_FINDINGS:-$build/findings}

mkdir -p "$build" "$findings"
if [ "${YF_FUZZ_BUILD:-1}" != 0 ]; then  # YF_FUZZ_BUILD=0: use the targets already built
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DYF_FUZZ=ON -DYF_BUILD_BENCH=OFF > "$build/configure.log"
cmake --build "$build" -j"${YF_FUZZ_JOBS:-4}" --target "${targets[@]/#/fuzz_}"
fi

# The seed corpus of each target: its checked-in seeds and the shipped files of its kind. New
# inputs the fuzzer finds go to a scratch copy, so the checked-in seeds stay small.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seed() {  # seed TARGET FILE...
  mkdir -p "$work/$1"
  local t=$1; shift
  for f in "$@"; do cp "$f" "$work/$t/$(echo "$f" | tr '/' '_')"; done
}
status=0
for t in "${targets[@]}"; do
  seed "$t" "$root"/fuzz/corpus/"$t"/*
  case $t in
    scene_loader) seed "$t" "$root"/assets/scenes/*.json "$root"/assets/templates/*.json
                  mapfile -t fixtures < <(find "$root/tests/scenarios" -path '*fixtures*' -name '*.json')
                  seed "$t" "${fixtures[@]}" ;;
    scenario)     mapfile -t scenarios < <(find "$root/tests/scenarios" -name '*.scenario.json')
                  seed "$t" "${scenarios[@]}" ;;
    input_script) # the input lists of the shipped scenarios
                  i=0
                  while IFS= read -r f; do
                    python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); i=d.get("input")
if isinstance(i, list) and i: print(json.dumps(i))' "$f" > "$work/$t/scenario_$i.json" 2>/dev/null || true
                    i=$((i + 1))
                  done < <(find "$root/tests/scenarios" -name '*.scenario.json') ;;
  esac
  # Nesting 20,000 deep (40 KB) in each reader's own shape, made here rather than checked in.
  deep=$(printf '%*s' 20000 '' | tr ' ' '[')$(printf '%*s' 20000 '' | tr ' ' ']')
  case $t in
    input_script) printf '[{"frame":1,"type":"click","object":%s}]' "$deep" > "$work/$t/deep_object.json"
                  printf '{"events":[],"deltas":%s}' "$deep" > "$work/$t/deep_deltas.json" ;;
    scenario)     printf '{"scene":"MainMenu","frames":2,"expect":%s}' "$deep" > "$work/$t/deep_expect.json"
                  printf '{"scene":"MainMenu","frames":2,"input":[{"frame":1,"type":"call","object":"M","operation":"x","argument":%s}]}' \
                    "$deep" > "$work/$t/deep_input.json" ;;
    scene_loader) printf '{"objects":[{"name":"A","components":[{"type":"Transform","position":%s}]}]}' "$deep" > "$work/$t/deep.json" ;;
    preferences)  printf '{"format":"yulefire-preferences","version":1,"values":{"A":%s}}' "$deep" > "$work/$t/deep.json" ;;
    settings)     printf '{"fillRate":%s}' "$deep" > "$work/$t/deep.json" ;;
  esac
  find "$work/$t" -type f -empty -delete
  echo "== fuzzing $t for ${seconds}s"
  # -rss_limit_mb bounds memory: no input may make a reader hold more.
  dict=()
  [[ $t == command_line || $t == controls_file ]] || dict=(-dict="$root/fuzz/json.dict")
  if ! (cd "$findings" && "$build/fuzz/fuzz_$t" "${dict[@]}" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/$t-" "$work/$t" \
        > "$build/fuzz_$t.log" 2>&1); then
    status=1
    echo "fuzz_$t failed; see $build/fuzz_$t.log and $findings" >&2
  fi
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)|^(==[0-9]+==ERROR|SUMMARY)' "$build/fuzz_$t.log" || true
done
exit $status
