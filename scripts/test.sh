#!/usr/bin/env bash
# Builds everything and runs every test (unit tests, scenario tests, screenshot tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${YF_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh" "$dir" "$@"
cd "$dir"
ctest --output-on-failure -j"$(nproc)" --timeout 600
