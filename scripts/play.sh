#!/usr/bin/env bash
# Builds the game and starts it; extra arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh" "$root/build" >/dev/null
exec "$root/build/src/yulefire" "$@"
