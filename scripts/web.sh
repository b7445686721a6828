#!/usr/bin/env bash
# The game in a web browser: builds it to WebAssembly with Debian's emscripten and writes a
# folder that any static server can serve (index.html, its service worker and manifest, the
# game's .js, .wasm and .data files under names carrying their hashes).
# Usage: scripts/web.sh          build into build-web/site
#        scripts/web.sh serve    build, then serve the folder on 127.0.0.1 (TG_WEB_PORT, 8080)
#        scripts/web.sh test     build, then play it in headless chromium on an emulated phone
# TG_WEB_SOUNDS=OFF leaves the sound folder out (a silent page, for measuring it without).
# SDL2 and its add-ons come from Debian's source packages, built once for the web and kept
# outside the clone (TG_WEB_CACHE, default /var/cache/tumblegrot-web as root).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

mode=${1:-build}
case "$mode" in build | serve | test) ;; *)
  echo "usage: scripts/web.sh [build|serve|test]" >&2
  exit 2
  ;;
esac

out=${TG_WEB_BUILD:-build-web}
if [ -n "${TG_WEB_CACHE:-}" ]; then
  cache=$TG_WEB_CACHE
elif [ "$(id -u)" -eq 0 ]; then
  cache=/var/cache/tumblegrot-web
else
  cache=${XDG_CACHE_HOME:-$HOME/.cache}/tumblegrot-web
fi
jobs=$(nproc)

# Debian's nodejs brings npm in other distributions' packages: only ask for what is missing.
web_packages=(emscripten node-acorn dpkg-dev xz-utils fonttools)
command -v node >/dev/null 2>&1 || web_packages+=(nodejs)
command -v npm >/dev/null 2>&1 || web_packages+=(npm)
command -v chromium >/dev/null 2>&1 || web_packages+=(chromium)
tg_install_packages "${web_packages[@]}"

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# A deb-src twin of every deb source, so apt-get source can fetch what is installed.
tg_web_deb_src() {
  local want
  want=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] && [ "$(basename "$f")" != tumblegrot-deb-src.sources ] || continue
    awk '
      function flush() {
        if (isdeb && !off && n) { print "Types: deb-src"; for (i = 1; i <= n; i++) print f[i]; print "" }
        n = 0; isdeb = 0; off = 0
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^Types:/ { for (i = 2; i <= NF; i++) if ($i == "deb") isdeb = 1; next }
      /^Enabled:[ \t]*[Nn]o/ { off = 1 }
      { f[++n] = $0 }
      END { flush() }' "$f" >>"$want"
  done
  local lines
  lines=$(mktemp)
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] && [ "$(basename "$f")" != tumblegrot-deb-src.list ] || continue
    sed -n 's/^[ \t]*deb[ \t]/deb-src /p' "$f" >>"$lines"
  done
  local changed=0
  for pair in "$want:/etc/apt/sources.list.d/tumblegrot-deb-src.sources" \
    "$lines:/etc/apt/sources.list.d/tumblegrot-deb-src.list"; do
    local from=${pair%%:*} to=${pair#*:}
    if [ -s "$from" ]; then
      cmp -s "$from" "$to" 2>/dev/null || {
        as_root install -m 644 "$from" "$to"
        changed=1
      }
    elif [ -e "$to" ]; then
      as_root rm -f "$to"
      changed=1
    fi
  done
  rm -f "$want" "$lines"
  # Without a sources index apt-get source knows nothing: update when it is missing too.
  if [ $changed -eq 1 ] || ! ls /var/lib/apt/lists/*_Sources* >/dev/null 2>&1; then
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  fi
}

# The installed version of the source package behind a binary package.
src_of() { dpkg-query -W -f='${source:Package}=${source:Version}' "$1"; }

# Builds SDL2, SDL2_image, SDL2_ttf and FreeType for the web into $1, from the sources of
# the versions installed for the desktop build; nlohmann-json's headers are copied in.
tg_web_build_prefix() {
  local prefix=$1 work
  work=$(mktemp -d "$cache/work.XXXXXX")
  tg_web_deb_src
  (cd "$work" && apt-get source "$(src_of libsdl2-dev)" "$(src_of libsdl2-image-dev)" \
    "$(src_of libsdl2-ttf-dev)" "$(src_of libfreetype-dev)") >"$work.log" 2>&1 ||
    { tail -20 "$work.log"; return 1; }
  # The game draws one TrueType font: FreeType keeps the modules that read and draw it, and
  # leaves out the Type 1, CFF, bitmap-font, SDF and SVG ones (94 KB less to download).
  sed -i -E '/(t1|cff|t1cid|pfr|t42|winfnt|pcf|bdf)_driver_class|(psaux|pshinter)_module_class|(sdf|svg)_renderer_class/d' \
    "$work"/freetype-*/include/freetype/config/ftmodule.h
  local common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_C_FLAGS=-sUSE_SDL=0 -DCMAKE_CXX_FLAGS=-sUSE_SDL=0)
  local pc="PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$prefix/share/pkgconfig"
  one() { # <source folder glob> <cmake flags...>
    local src
    src=$(echo "$work"/$1)
    shift
    env "$pc" emcmake cmake -S "$src" -B "$src/web" "${common[@]}" "$@" >"$src.log" 2>&1 ||
      { tail -30 "$src.log"; return 1; }
    cmake --build "$src/web" -j "$jobs" >>"$src.log" 2>&1 && cmake --install "$src/web" >>"$src.log" 2>&1 ||
      { tail -30 "$src.log"; return 1; }
  }
  echo "   FreeType"
  one 'freetype-*/' -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  echo "   SDL2 (its configure checks take a few minutes)"
  one 'libsdl2-2*/' -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_CCACHE=OFF
  echo "   SDL2_image"
  one 'libsdl2-image-*/' -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_GIF=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_BMP=OFF
  echo "   SDL2_ttf"
  one 'libsdl2-ttf-*/' -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  rm -rf "$work" "$work".*
}

recipe=$(declare -f tg_web_build_prefix tg_web_deb_src src_of)
key=$(printf '%s\n' "$(src_of libsdl2-dev)" "$(src_of libsdl2-image-dev)" "$(src_of libsdl2-ttf-dev)" \
  "$(src_of libfreetype-dev)" "$(dpkg-query -W -f='${Version}' emscripten)" "$recipe" | sha256sum | cut -c1-16)
prefix=$cache/sdl-$key
mkdir -p "$cache"
# One build of the cache at a time on a machine; a build cut short is started again.
exec 9>"$cache/.lock"
flock 9
if [ ! -e "$prefix/.complete" ]; then
  echo "== web: SDL2 for the browser (kept in $prefix)"
  rm -rf "$prefix" "$cache"/work.*
  tg_web_build_prefix "$prefix"
  touch "$prefix/.complete"
fi
exec 9>&-

echo "== web: art and sound on the build machine"
cmake -S . -B "$out/host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTG_BUILD_TESTS=OFF -DTG_BUILD_BENCH=OFF \
  -DTG_BUILD_SDL=OFF >/dev/null
cmake --build "$out/host" -j "$jobs" --target tumblegrot_assets

echo "== web: the game in WebAssembly"
# Node runs emscripten's JavaScript tools; Debian keeps their acorn parser outside node's path.
export NODE_PATH=/usr/share/nodejs
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
# A build configured with another SDL build for the web (its recipe changed) keeps the
# libraries it found there: it is configured afresh, and its objects relinked.
if [ -f "$out/wasm/CMakeCache.txt" ] && ! grep -q "^SDL2_DIR:PATH=$prefix/" "$out/wasm/CMakeCache.txt"; then
  rm -f "$out/wasm/CMakeCache.txt"
fi
emcmake cmake -S . -B "$out/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTG_WERROR=ON \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
  -DTG_WEB_ASSETS="$PWD/$out/host/assets" -DTG_WEB_ICONS="$PWD/$out/host/web-icons" \
  -DTG_WEB_SOUNDS="${TG_WEB_SOUNDS:-ON}" >/dev/null
cmake --build "$out/wasm" -j "$jobs"
site=$out/wasm/site
echo "web: the page is in $site"

case "$mode" in
  serve)
    exec node web/serve.js "$site" "${TG_WEB_PORT:-8080}"
    ;;
  test)
    # puppeteer-core from npm (never puppeteer, which fetches a browser of its own), kept
    # beside the SDL build and keyed by the lock file.
    modules=$cache/npm-$(sha256sum web/test/package-lock.json | cut -c1-16)
    exec 9>"$cache/.lock"
    flock 9
    if [ ! -e "$modules/.complete" ]; then
      echo "== web: puppeteer-core (kept in $modules)"
      rm -rf "$modules"
      mkdir -p "$modules"
      cp web/test/package.json web/test/package-lock.json "$modules/"
      (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error)
      touch "$modules/.complete"
    fi
    echo "== web: the game on an emulated phone in headless chromium"
    exec 9>&-
    NODE_PATH=$modules/node_modules node web/test/phone_test.js "$site" "$out/phone"
    ;;
esac
