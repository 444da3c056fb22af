#!/usr/bin/env bash
# Builds the Debian package build/zkp_VERSION-1_ARCH.deb: the deb preset
# (Release, Debian's build flags, the binary in /usr/games), then CPack's
# DEB generator. CPack works in a scratch directory outside the tree; only
# a finished package is moved into build/, so a failed step leaves none.
#   packaging/make-deb.sh            (JOBS: parallel build jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}

bash scripts/install-deps.sh deb
rm -f build/zkp_*.deb

# Debian's standard compiler and linker flags (hardening, reproducible paths).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake --preset deb -DCMAKE_CXX_FLAGS="$cflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build --preset deb -j "$jobs"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zkp-deb.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cpack --config build/deb/CPackConfig.cmake -B "$scratch"
shopt -s nullglob
made=("$scratch"/zkp_*.deb)
if [ ${#made[@]} -ne 1 ]; then
  echo "make-deb.sh: CPack made ${#made[@]} packages in $scratch, not one" >&2
  exit 1
fi
name=$(basename "${made[0]}")
cp "${made[0]}" "build/.$name.part"
mv -f "build/.$name.part" "build/$name"
echo "Built build/$name"
