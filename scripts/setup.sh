#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Yulefire need, the scripts'
# tools and the fuzz targets' too. Packages are installed without their recommendations, so
# everything used is named here (clang's sanitizer and fuzzer runtimes, python3 are only
# recommended). Idempotent and silent when everything is already present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang libclang-rt-14-dev ccache python3 bc
  libsdl2-dev libgl-dev libegl-dev libimgui-dev
  libbullet-dev librecast-dev nlohmann-json3-dev libglm-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool libxtst6 mesa-utils libgl1-mesa-dri fonts-dejavu-core
  desktop-file-utils appstream graphviz
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
