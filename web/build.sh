#!/usr/bin/env bash
# Builds the browser edition into build/web: the program compiled with
# emscripten (build/wasm), the page's own files and the terminal widget.
#   web/build.sh     (JOBS=N for the build's parallelism)
# Quiet unless a step fails: then all of that step's output is shown.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
quietly=scripts/quietly.sh
# Debian's emscripten finds its JavaScript parser (node-acorn) here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

[ -d web/node_modules/@xterm/xterm ] ||
  bash "$quietly" npm ci --prefix web --no-audit --no-fund --loglevel=error
if [ ! -f build/wasm/build.ninja ]; then
  bash "$quietly" emcmake cmake -S . -B build/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF
fi
bash "$quietly" cmake --build build/wasm -j "$jobs" --target zkp_browser zkp_almanac_page zkp_cli

mkdir -p build/web
cp build/wasm/page/zkp.js build/wasm/page/zkp.wasm build/wasm/page/zkp-almanac.js \
  build/wasm/page/zkp-almanac.wasm build/wasm/page/zkp-cli.js build/web/
cp web/page/index.html web/page/*.css web/page/manifest.webmanifest build/web/
# The page's own scripts without their lines of comment, which are for the
# source: they were 1.8 KB of the page's 351 KB gzip transfer, over its
# 350 KB. (Whole lines only: no line of these scripts begins inside a string.)
for f in web/page/*.js; do sed '/^[[:space:]]*\/\//d' "$f" >"build/web/${f##*/}"; done
cp web/node_modules/@xterm/xterm/lib/xterm.js web/node_modules/@xterm/xterm/css/xterm.css build/web/
# The icons and the service worker (sw.js written again, with the build's
# version and files), once every other file is in place.
node web/offline.mjs build/web
