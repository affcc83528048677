#!/usr/bin/env bash
# Builds the Debian package: build/yulefire_VERSION_ARCH.deb (CPack, cmake/install.cmake).
#   bash scripts/package.sh            build the package
#   bash scripts/package.sh --check    and check it with lintian
# Install it with `sudo apt-get install ./build/yulefire_*.deb`, remove it with
# `sudo apt-get remove yulefire`; the player's data (~/.local/share/Yulefire) is left alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${YF_BUILD_DIR:-$root/build}
check=0
[ "${1:-}" = "--check" ] && check=1

# dpkg-shlibdeps (dpkg-dev) reads the libraries the game links; file tells CPack what is a binary.
need=(dpkg-dev file)
[ $check -eq 1 ] && need+=(lintian)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  echo "Installing missing packages: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null \
    || { "${sudo_cmd[@]}" apt-get update -qq && DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; }
fi

bash "$root/scripts/build.sh" "$dir"
(cd "$dir" && cpack -G DEB > cpack.log 2>&1) || { cat "$dir/cpack.log"; exit 1; }
deb=$(ls -t "$dir"/yulefire_*.deb | head -1)
echo "$deb"
if [ $check -eq 1 ]; then
  # Findings are printed, not fatal: the package is still usable; see docs/platforms.md.
  lintian --info "$deb" || true
fi
