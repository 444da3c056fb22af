#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
#   scripts/install-deps.sh [fuzz|bench|lint|deb|web|browser|simulate|slurm]...
# With no argument: what `make play` and `make test` need (the tests lint
# the man page, the desktop entry and the AppStream metainfo, run the bash
# completion and hold the character table to the Unicode data files, which
# `make char-width` also reads). Each
# argument adds the packages of one more target: fuzz (clang and
# libFuzzer's runtime), bench (Google Benchmark), lint (clang-tidy,
# clang-format, cppcheck), deb (dpkg-buildpackage
# and debhelper, lintian, autopkgtest), web (emscripten, and
# Node, whose npm fetches the pinned widget; the page's server is Python's),
# browser (chromium for the browser tests), simulate (GNU parallel, for the
# simulation's shards in CI), slurm (Slurm and munge, for the one-node
# cluster that the simulation's job array is tried on). A package manager lock that
# another run holds is waited for, up to five minutes (scripts/apt-get.sh).
set -euo pipefail

# nlohmann-json3-dev reads the simulator's shards back; python3 checks the
# almanac's pages, chromium shows its web page headless.
packages=(cmake ninja-build g++ make libgtest-dev libncurses-dev nlohmann-json3-dev libvterm-dev
          pkg-config python3
          chromium
          groff-base mandoc bash-completion unicode-data desktop-file-utils appstream)
for extra in "$@"; do
  case "$extra" in
    fuzz) packages+=(clang libclang-rt-14-dev) ;;
    bench) packages+=(libbenchmark-dev time) ;;
    lint) packages+=(clang-tidy clang-format cppcheck) ;;
    deb) packages+=(dpkg-dev debhelper lintian autopkgtest) ;;
    web) packages+=(emscripten nodejs) ;;
    browser) packages+=(chromium) ;;
    simulate) packages+=(parallel) ;;
    slurm) packages+=(slurm-wlm munge) ;;
    *) echo "install-deps.sh: unknown set '$extra' (fuzz, bench, lint, deb, web, browser, simulate or slurm)" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing build dependencies: ${missing[*]}"
# apt's progress is held back (shown in full if it fails), and a lock that
# another package manager holds is waited for, with one notice for both.
. "$(dirname "$0")/apt-get.sh"
apt_get update -qq
apt_get install -y -qq "${missing[@]}"
