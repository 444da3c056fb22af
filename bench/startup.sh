#!/usr/bin/env bash
# Times the start-up of the binary in script mode up to its first frame:
# with an empty key script the game starts, writes the name prompt's frame,
# finds no key and ends at once (the end frame), so one run is start-up,
# the first frame and a clean exit.
#   bench/startup.sh [ZKP_BINARY] [RUNS]
set -euo pipefail
zkp=$(realpath "${1:-build/bench/app/zkp}")
runs=${2:-500}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
: >"$dir/empty.keys"
cmd=("$zkp" --script "$dir/empty.keys" --frames /dev/null --clock 12:00:00.00)

cd "$dir"
"${cmd[@]}"  # once, to fail early and to warm the file cache
if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 20 --runs "$runs" "${cmd[*]}"
  exit
fi
start=$(date +%s%N)
for ((i = 0; i < runs; i++)); do "${cmd[@]}"; done
end=$(date +%s%N)
total_us=$(((end - start) / 1000))
echo "start-up to the first frame: $((total_us / runs)) us a run (mean of $runs runs, no hyperfine)"
