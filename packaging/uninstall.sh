#!/usr/bin/env bash
# Removes what `make install` put under PREFIX (DESTDIR in front of it). The
# same install, run into a scratch directory, names the files; the
# directories of the package's own (named zkp) go too when left empty.
#   packaging/uninstall.sh BUILD_DIR PREFIX [DESTDIR]
set -euo pipefail
build=${1:?usage: packaging/uninstall.sh BUILD_DIR PREFIX [DESTDIR]}
prefix=${2:?usage: packaging/uninstall.sh BUILD_DIR PREFIX [DESTDIR]}
destdir=${3:-}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zkp-uninstall.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
DESTDIR=$scratch cmake --install "$build" --prefix "$prefix" >/dev/null

while IFS= read -r -d '' file; do
  target=$destdir/${file#"$scratch"/}
  if [ -e "$target" ] || [ -L "$target" ]; then
    rm -f "$target"
    echo "-- Removed: $target"
  fi
done < <(find "$scratch" ! -type d -print0)
while IFS= read -r -d '' dir; do
  target=$destdir/${dir#"$scratch"/}
  if [ "$(basename "$dir")" = zkp ] && [ -d "$target" ]; then
    rmdir --ignore-fail-on-non-empty "$target"
  fi
done < <(find "$scratch" -depth -mindepth 1 -type d -print0)
