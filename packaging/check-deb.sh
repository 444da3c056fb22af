#!/usr/bin/env bash
# Checks what `make deb` built. lintian on the .changes, the source package
# and the binary package: an error or a warning fails. Then the package
# unpacked into a scratch root, where the binary must give the package's
# version, the man page must lint clean, and the desktop entry and the
# AppStream metainfo must validate. Last, the package's own tests
# (debian/tests) with autopkgtest on this machine (its null server): the
# binary package installed for them and whatever the run installed purged
# again after it, so that the machine is left as it was found. A zkp
# installed before is never touched: the script stops and says so.
#   packaging/check-deb.sh [CHANGES]      (default: the one in build/)
set -euo pipefail
cd "$(dirname "$0")/.."
shopt -s nullglob
if [ $# -gt 0 ]; then found=("$1"); else found=(build/zkp_*.changes); fi
if [ ${#found[@]} -ne 1 ] || [ ! -f "${found[0]}" ]; then
  echo "check-deb.sh: no single package in build/ (make deb makes it)" >&2
  exit 1
fi
changes=${found[0]}
mapfile -t debs < <(sed -n 's/^ [0-9a-f]\{32\} [0-9]* [^ ]* [^ ]* \(zkp_.*\.deb\)$/\1/p' "$changes")
if [ ${#debs[@]} -ne 1 ]; then
  echo "check-deb.sh: $changes lists ${#debs[@]} zkp packages, not one" >&2
  exit 1
fi
deb=$(dirname "$changes")/${debs[0]}
if dpkg-query -W -f '${Status}\n' zkp 2>/dev/null | grep -q ' installed$'; then
  echo "check-deb.sh: zkp is installed on this machine and autopkgtest would replace it;" \
       "remove it first (sudo apt-get remove zkp)" >&2
  exit 1
fi
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

echo "== lintian $changes"
lintian --fail-on error,warning --info "$changes"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zkp-check.XXXXXX")
installed() { dpkg-query -W -f '${db:Status-Abbrev} ${Package}\n' | awk '$1 ~ /^.i/ {print $2}' | sort; }
installed >"$scratch/before"
restore() {
  installed >"$scratch/after"
  local added
  added=$(comm -13 "$scratch/before" "$scratch/after")
  if [ -n "$added" ]; then
    # shellcheck disable=SC2086
    bash scripts/apt-get.sh purge -y -qq $added
  fi
  $sudo rm -rf "$scratch"
}
trap restore EXIT
root=$scratch/root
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
echo "== desktop entry and metainfo"
desktop-file-validate "$root/usr/share/applications/zkp.desktop"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.zkp.zkp.metainfo.xml"

echo "== autopkgtest $changes"
status=0
bash scripts/quietly.sh $sudo autopkgtest --output-dir "$scratch/out" "$changes" -- null || status=$?
[ ! -f "$scratch/out/summary" ] || cat "$scratch/out/summary"
if [ "$status" -ne 0 ]; then
  echo "check-deb.sh: autopkgtest failed (status $status; its output is above)" >&2
  exit 1
fi
echo "check-deb.sh: $changes is fine"
