#!/usr/bin/env bash
# Builds the Debian source and binary packages from debian/ with
# `dpkg-buildpackage -us -uc`, in a copy of the tree under build/deb-work/
# (dpkg-buildpackage writes into the parent of the tree it builds, and its
# build tree and debian/zkp would otherwise land in this one). The copy is
# the tree as it stands, changes not yet committed included. Only when
# every step has passed do the results go into build/: zkp_VERSION_ARCH.deb,
# and the source package and its .changes beside it; a failed step shows
# the tools' own output and leaves no package there.
#   packaging/make-deb.sh            (JOBS: parallel build jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${JOBS:-$(nproc)}

bash scripts/install-deps.sh deb
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
work=build/deb-work
tree=$work/zkp-$version
rm -f build/zkp_*.deb build/zkp-dbgsym_*.deb build/zkp_*.dsc build/zkp_*.tar.* build/zkp_*.buildinfo build/zkp_*.changes
rm -rf "$work"
mkdir -p "$tree"

# The tree's files: with git, those it tracks (as they are now, deleted ones
# left out) and new ones it does not ignore; else everything but build/.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null --files-from=- -cf - | tar -xf - -C "$tree"
else
  tar --exclude=./build --exclude=./.git -cf - . | tar -xf - -C "$tree"
fi

if ! (cd "$tree" && bash "$root/scripts/quietly.sh" dpkg-buildpackage -us -uc -j"$jobs"); then
  echo "make-deb.sh: dpkg-buildpackage failed (its output is above; the tree it built is $tree)" >&2
  exit 1
fi

# Every file the .changes lists (the source package, the binary package and
# its debug symbols), then the .changes itself.
changes=zkp_${version}_${arch}.changes
sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]\{32\} [0-9]* [^ ]* [^ ]* //p' "$work/$changes" |
  while read -r f; do mv -f "$work/$f" "build/$f"; done
mv -f "$work/$changes" "build/$changes"
rm -rf "$work"
echo "Built build/zkp_${version}_${arch}.deb (and its source package, build/$changes)"
