#!/usr/bin/env bash
# A simulation played whole and in four shards through GNU parallel, the
# shards merged: the merge must give the whole run's text, JSON, CSV and
# web page byte for byte.
#   scripts/simulate-shards.sh BINARY [DIR]
# DIR (default: a fresh temporary one, removed after) holds the outputs.
set -euo pipefail
zkp=${1:?usage: simulate-shards.sh BINARY [DIR]}
zkp=$(cd "$(dirname "$zkp")" && pwd)/$(basename "$zkp")
if [ $# -ge 2 ]; then
  dir=$2
  mkdir -p "$dir"
else
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
fi
cd "$dir"
run=(simulate --careers 40 --years 2 --strategy random,stars,campaigns --seed 23)
"$zkp" "${run[@]}" --json whole.json --csv whole.csv --html whole.html >whole.txt
parallel --halt now,fail=1 "$zkp" "${run[@]}" --shard {}/4 --json s{}.json --csv s{}.csv \
  '>' s{}.txt ::: 1 2 3 4
"$zkp" simulate merge s4.json s2.json s3.json s1.json --json merged.json --csv merged.csv \
  --html merged.html >merged.txt
for kind in txt json csv html; do
  if ! cmp -s "whole.$kind" "merged.$kind"; then
    echo "simulate-shards: the merged $kind differs from the whole run's:" >&2
    diff "whole.$kind" "merged.$kind" | head -20 >&2
    exit 1
  fi
done
echo "simulate-shards: four shards through GNU parallel merge into the whole run, byte for byte"
