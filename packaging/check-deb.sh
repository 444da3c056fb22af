#!/usr/bin/env bash
# Checks the package that `make deb` built: lintian (an error fails), then
# the package unpacked into a scratch root, where the binary must give the
# package's version and the man page must lint clean.
#   packaging/check-deb.sh [PACKAGE]      (default: the one in build/)
set -euo pipefail
cd "$(dirname "$0")/.."
shopt -s nullglob
if [ $# -gt 0 ]; then debs=("$1"); else debs=(build/zkp_*.deb); fi
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "check-deb.sh: no single package in build/ (make deb makes it)" >&2
  exit 1
fi
deb=${debs[0]}

echo "== lintian $deb"
lintian --fail-on error --info "$deb"

root=$(mktemp -d "${TMPDIR:-/tmp}/zkp-root.XXXXXX")
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

version=$(dpkg-deb -f "$deb" Version)
said=$("$root/usr/games/zkp" --version)
echo "== $said (package $version)"
if [ "$said" != "zkp ${version%-*}" ]; then
  echo "check-deb.sh: the binary says '$said', the package is $version" >&2
  exit 1
fi

page="$root/usr/share/man/man6/zkp.6.gz"
echo "== man page ${page#"$root"}"
warnings=$(zcat "$page" | groff -ww -z -man 2>&1)
if [ -n "$warnings" ]; then
  echo "$warnings" >&2
  exit 1
fi
zcat "$page" | mandoc -Tlint
zcat "$page" | grep -q "^\.TH ZKP 6 .*\"zkp ${version%-*}\"" || {
  echo "check-deb.sh: the man page does not give version ${version%-*}" >&2
  exit 1
}
desktop-file-validate "$root/usr/share/applications/zkp.desktop"
echo "check-deb.sh: $deb is fine"
