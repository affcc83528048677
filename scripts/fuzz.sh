#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address sanitizer) in their own build directory and
# runs each briefly on its seed corpus. Usage: scripts/fuzz.sh [SECONDS per target, default 30]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build=${YF_FUZZ_BUILD_DIR:-$root/build-fuzz}

mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" \
  -DYF_FUZZ=ON -DYF_BUILD_BENCH=OFF > "$build/configure.log"
cmake --build "$build" --target fuzz_scene_loader -j4

# The seed corpus: the fuzz seeds and every shipped scene and template file. New inputs the
# fuzzer finds go to a scratch corpus, so the checked-in seeds stay small.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"
cp "$root"/fuzz/corpus/* "$work/corpus/"
find "$root/assets" -name '*.json' -exec cp {} "$work/corpus/" \; 2>/dev/null || true

echo "fuzzing the scene loader for ${seconds}s"
"$build/fuzz/fuzz_scene_loader" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 "$work/corpus" 2>&1 | tail -20
