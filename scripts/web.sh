#!/usr/bin/env bash
# The game in a web browser: builds it to WebAssembly with emscripten into build-web/ and serves
# it on localhost.
#
#   bash scripts/web.sh            build, then serve on http://127.0.0.1:8036/ (YF_WEB_PORT)
#   bash scripts/web.sh --build    build only
#   bash scripts/web.sh --test     build, then run the browser tests in headless Chromium
#
# The libraries (SDL2, Bullet, Recast/Detour, Dear ImGui) come from Debian's source packages,
# fetched with `apt-get source` and built once for the web into build-web/deps/ (a second run
# skips them); glm, nlohmann-json and stb are headers from Debian's packages. Nothing is
# downloaded at build or run time but Debian's packages and, for the tests, the npm packages
# locked in tests/web/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${YF_WEB_BUILD_DIR:-$root/build-web}
deps=$out/deps
prefix=$deps/prefix
# At most six compile jobs: a shared machine keeps cores for others.
jobs=${YF_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}
port=${YF_WEB_PORT:-8036}
mode=serve
case "${1:-}" in
  --build) mode=build ;;
  --test) mode=test ;;
  "") ;;
  *) echo "usage: $0 [--build|--test]" >&2; exit 2 ;;
esac

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)

# --- what the build needs from Debian ---------------------------------------------------------
packages=(emscripten cmake dpkg-dev python3 nlohmann-json3-dev libglm-dev libstb-dev fonts-dejavu-core)
[ "$mode" = test ] && packages+=(chromium)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node and npm for the tests: Debian's, unless a Node of another origin is already there.
if [ "$mode" = test ] && ! { command -v node && command -v npm; } >/dev/null; then missing+=(nodejs npm); fi
# Debian's source packages: a deb-src entry for the same archive as the binary packages.
src_list=/etc/apt/sources.list.d/yulefire-deb-src.sources
need_update=0
if [ ! -f "$deps/.sources-fetched" ] && ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package: libsdl2'; then
  if [ ! -f "$src_list" ]; then
    echo "Adding Debian's source packages ($src_list)"
    sed -n '/^Types:/,/^$/p' /etc/apt/sources.list.d/debian.sources | sed 's/^Types: deb$/Types: deb-src/' |
      "${as_root[@]}" tee "$src_list" >/dev/null
  fi
  need_update=1
fi
if [ ${#missing[@]} -gt 0 ] || [ $need_update = 1 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
fi

# --- the libraries, from Debian's sources, built once -----------------------------------------
mkdir -p "$deps/src" "$prefix/include" "$prefix/lib"
if [ ! -f "$deps/.sources-fetched" ]; then
  (cd "$deps/src" && for p in libsdl2 bullet recastnavigation imgui; do
     apt-get source -qq "$p" >/dev/null 2>&1 || { echo "apt-get source $p failed" >&2; exit 1; }
   done)
  touch "$deps/.sources-fetched"
fi
source_of() { find "$deps/src" -maxdepth 1 -type d -name "$1-*" | head -n1; }

# build_dep NAME SOURCE_DIR [cmake options...]: configure, build and install into the prefix.
build_dep() {
  local name=$1 src=$2; shift 2
  [ -f "$deps/.built-$name" ] && return 0
  echo "Building $name for the web..."
  local start=$SECONDS
  emcmake cmake -S "$src" -B "$deps/build-$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/build-$name.log" 2>&1
  cmake --build "$deps/build-$name" -j"$jobs" >>"$deps/build-$name.log" 2>&1
  cmake --install "$deps/build-$name" >>"$deps/build-$name.log" 2>&1
  touch "$deps/.built-$name"
  echo "  $name: $((SECONDS - start)) s"
}

build_dep sdl2 "$(source_of libsdl2)" -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF
build_dep bullet "$(source_of bullet)" -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DUSE_DOUBLE_PRECISION=OFF -DINSTALL_LIBS=ON \
  -DUSE_GRAPHICAL_BENCHMARK=OFF
build_dep recast "$(source_of recastnavigation)" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
  -DRECASTNAVIGATION_EXAMPLES=OFF
# Dear ImGui has no build of its own for this: the project's small CMake file compiles the core
# with the SDL and OpenGL ES 3 back ends, as Debian's package does for the desktop.
build_dep imgui "$root/cmake/web/imgui" -DIMGUI_SOURCE_DIR="$(source_of imgui)" -DSDL2_PREFIX="$prefix"
# Header-only libraries: Debian's headers, reached through the prefix so the web build never
# puts /usr/include (the desktop's C library) on its include path.
for h in nlohmann glm stb; do
  [ -e "$prefix/include/$h" ] || ln -s "/usr/include/$h" "$prefix/include/$h"
done

# emscripten's JavaScript optimiser needs Debian's acorn, which lives where Debian keeps Node's
# modules; a Node from elsewhere does not look there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# --- the game -----------------------------------------------------------------------------------
start=$SECONDS
emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DYF_WEB=ON -DYF_WEB_PREFIX="$prefix" >"$out/configure.log" 2>&1 ||
  { cat "$out/configure.log" >&2; exit 1; }
cmake --build "$out" -j"$jobs" --target yulefire
echo "Built the web game in $((SECONDS - start)) s: $out/web/"

case "$mode" in
  build) ;;
  test)
    cd "$root/tests/web"
    [ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --loglevel=error
    node run_tests.mjs "$out/web"
    ;;
  serve)
    echo "Serving the game on http://127.0.0.1:$port/ (Ctrl-C stops)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out/web"
    ;;
esac
