#!/usr/bin/env bash
# `cmake --install` into a fresh prefix: the installed game plays from there, and the menu entry,
# icons, metainfo and manual page stand where desktops look for them: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d); trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > "$prefix.log" 2>&1 || { cat "$prefix.log"; exit 1; }
rm -f "$prefix.log"

"$prefix/games/yulefire" --headless --scene SnowArena --seconds 2 --data-dir "$prefix/data" \
  > "$prefix/run.log" 2>&1 || { cat "$prefix/run.log"; echo "the installed game did not run"; exit 1; }
grep -q "SnowArena" "$prefix/run.log"

expect=(
  share/games/yulefire/scenes/MainMenu.json
  share/games/yulefire/templates/enemy_units.json
  share/applications/org.yulefire.Yulefire.desktop
  share/metainfo/org.yulefire.Yulefire.metainfo.xml
  share/man/man6/yulefire.6.gz
  share/doc/yulefire/copyright
)
for size in 16 32 48 64 128 256 512; do expect+=("share/icons/hicolor/${size}x${size}/apps/yulefire.png"); done
for f in "${expect[@]}"; do
  [ -f "$prefix/$f" ] || { echo "missing from the install: $f"; exit 1; }
done
ls "$prefix"/share/games/yulefire/shaders/*.vert > /dev/null

# The validators, where the machine has them (scripts/setup.sh installs both).
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$prefix/share/applications/org.yulefire.Yulefire.desktop"
fi
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net --explain "$prefix/share/metainfo/org.yulefire.Yulefire.metainfo.xml"
fi
echo "install: ok"
