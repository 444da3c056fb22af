#!/usr/bin/env bash
# Static analysis of the project's sources (every .cc and .h outside build/):
# the layering of the includes (tools/check_layers.py), clang-format in check
# mode with .clang-format, clang-tidy with .clang-tidy, cppcheck. Any finding
# fails the run.
#   tools/lint.sh BUILD_DIR
# BUILD_DIR holds compile_commands.json for every target (the lint preset).
set -euo pipefail
build=$(cd "${1:?usage: tools/lint.sh BUILD_DIR}" && pwd)
jobs=${JOBS:-$(nproc)}
cd "$(dirname "$0")/.."
root=$(pwd)
failed=()

mapfile -t sources < <(find . -path ./build -prune -o -path './.*' -prune -o \
  \( -name '*.cc' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
# The translation units clang-tidy and cppcheck see; headers come in
# through them.
mapfile -t units < <(grep -o '"file": *"[^"]*"' "$build/compile_commands.json" |
  sed 's/^"file": *"\(.*\)"$/\1/' | grep "^$root/" | grep -v "^$root/build/" | sort -u)

echo "== layers"
if ! python3 tools/check_layers.py; then failed+=(layers); fi

echo "== clang-format: ${#sources[@]} files"
if ! clang-format --dry-run --Werror "${sources[@]}"; then failed+=(clang-format); fi

echo "== clang-tidy: ${#units[@]} translation units"
tidy_log=$(mktemp)
trap 'rm -f "$tidy_log"' EXIT
if ! printf '%s\n' "${units[@]}" |
    xargs -P "$jobs" -n 1 clang-tidy -p "$build" --quiet >"$tidy_log" 2>&1; then
  grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$tidy_log" || true
  failed+=(clang-tidy)
fi

echo "== cppcheck"
if ! cppcheck --project="$build/compile_commands.json" -i"$build" --library=googletest \
    --enable=warning,performance,portability --std=c++20 --inline-suppr --quiet \
    --error-exitcode=1 -j "$jobs"; then
  failed+=(cppcheck)
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "lint: findings from ${failed[*]}"
  exit 1
fi
echo "lint: no findings"
