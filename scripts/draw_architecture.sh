#!/usr/bin/env bash
# Draws the folders of src/ and which of them include which, from the code itself: every
# #include "folder/..." of a folder's files is an arrow to that folder (engine folders are
# engine/NAME). Arrows implied by others are left out (graphviz's tred), so the picture shows
# the layers. Writes docs/architecture.dot and docs/architecture.svg.
# Usage: draw_architecture.sh [OUT_DIR] (default docs/). Needs graphviz (scripts/setup.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs}
src=$root/src
cd "$src"
shopt -s nullglob

folders=$(for d in engine/*/ */; do
  d=${d%/}
  [ "$d" = engine ] && continue
  if compgen -G "$d/*.h" >/dev/null || compgen -G "$d/*.cpp" >/dev/null; then echo "$d"; fi
done | sort)

edges=$(for d in $folders; do
  { grep -h '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*/' "$d"/*.h "$d"/*.cpp || true; } |
    sed -E 's/.*"([^"]*)".*/\1/' |
    sed -E 's#^(engine/[^/]+)/.*#\1#; t; s#/.*##' |
    { grep -vx "$d" || true; } | sort -u | sed "s#^#$d #"
done)

{
  echo "// Drawn by scripts/draw_architecture.sh from the includes of src/; do not edit."
  echo "digraph yulefire {"
  echo '  rankdir=TB; node [shape=box, style="rounded,filled", fontname="DejaVu Sans", fontsize=11];'
  echo '  edge [color="#555555", arrowsize=0.7];'
  echo '  subgraph cluster_engine { label="engine"; fontname="DejaVu Sans"; color="#7a9cc6";'
  for d in $folders; do
    case $d in engine/*) echo "    \"$d\" [label=\"${d#engine/}\", fillcolor=\"#dce8f7\"];" ;; esac
  done
  echo '  }'
  echo '  subgraph cluster_game { label="game"; fontname="DejaVu Sans"; color="#c69a7a";'
  for d in $folders; do
    case $d in engine/*|app) ;; *) echo "    \"$d\" [fillcolor=\"#f7e6dc\"];" ;; esac
  done
  echo '  }'
  echo '  "app" [fillcolor="#e4f2dc"];'
  while read -r from to; do
    [ -n "$from" ] && echo "  \"$from\" -> \"$to\";"
  done <<< "$edges"
  echo "}"
} > "$out/architecture.full.dot"

# Only the arrows that no longer path implies.
tred "$out/architecture.full.dot" > "$out/architecture.dot"
rm "$out/architecture.full.dot"
dot -Tsvg "$out/architecture.dot" -o "$out/architecture.svg"
echo "wrote $out/architecture.dot and $out/architecture.svg"
