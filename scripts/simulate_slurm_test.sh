#!/usr/bin/env bash
# make simulate-slurm's script end to end on a one-node Slurm that this test
# starts (scripts/local-slurm.sh) and stops, by process id, whatever
# happens: a run's four shards as a job array, merged, must give the whole
# run's JSON, text, web page and CSV byte for byte. Where the daemons cannot start (no
# root, no slurm-wlm), it says why and exits 77, which CTest counts as
# skipped.
#   scripts/simulate_slurm_test.sh ZKP
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
zkp=${1:?usage: simulate_slurm_test.sh ZKP}
zkp=$(cd "$(dirname "$zkp")" && pwd)/$(basename "$zkp")
dir=$(mktemp -d)
chmod 755 "$dir"  # munged's socket lies below it
trap 'bash "$here/local-slurm.sh" stop "$dir/slurm"; rm -rf "$dir"' EXIT
cd "$dir"

fail() {
  echo "simulate_slurm_test: $*" >&2
  exit 1
}
# What the script refuses before it submits anything: one line, status 2.
refusals=(
  "0 out.json"
  "four out.json"
  "4 out.json --json other.json"
  "4 out.json --shard 1/2"
  "4 out.json --threads=3"
)
for args in "${refusals[@]}"; do
  status=0
  # shellcheck disable=SC2086 # each case is a list of words
  err=$(bash "$here/simulate-slurm.sh" "$zkp" $args 2>&1 >/dev/null) || status=$?
  if [ "$status" -ne 2 ] || [ "$(printf '%s\n' "$err" | wc -l)" -ne 1 ]; then
    fail "'$args' gave status $status and: $err"
  fi
done
status=0
SLURM_CPUS=0 bash "$here/simulate-slurm.sh" "$zkp" 4 out.json 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "SLURM_CPUS=0 gave status $status"
[ ! -e out.json.parts ] || fail "a refused run left out.json.parts"

status=0
conf=$(bash "$here/local-slurm.sh" start "$dir/slurm" 2>"$dir/start.err") || status=$?
if [ "$status" -eq 77 ]; then
  echo "simulate_slurm_test skipped: $(cat "$dir/start.err")"
  exit 77
elif [ "$status" -ne 0 ]; then
  cat "$dir/start.err" >&2
  echo "simulate_slurm_test: local-slurm.sh start failed (status $status)" >&2
  exit 1
fi
export "${conf?}"

run=(--careers 24 --years 2 --strategy "random,stars" --seed 23)
"$zkp" simulate "${run[@]}" --threads 2 --json whole.json --html whole.html \
  --csv whole.csv >whole.txt
SIMULATE_HTML=merged.html SIMULATE_CSV=merged.csv SLURM_CPUS=2 timeout 240 bash "$here/simulate-slurm.sh" "$zkp" 4 out/merged.json "${run[@]}" \
  >merged.txt
# Slurm ran the four tasks: each left its log and the part of its own shard.
for i in 0 1 2 3; do
  [ -f "out/merged.json.parts/task-$i.log" ] || fail "task $i left no log"
  grep -q "\"shard\": *$((i + 1)),\|\"shard\":$((i + 1))," "out/merged.json.parts/part-$i.json" ||
    fail "part-$i.json is not shard $((i + 1))"
done
for kind in json txt html csv; do
  whole=whole.$kind
  merged=merged.$kind
  [ "$kind" = json ] && merged=out/merged.json
  cmp -s "$whole" "$merged" || {
    diff "$whole" "$merged" | head -20 >&2
    fail "the merged $kind differs from the whole run's"
  }
done
echo "simulate_slurm_test: four shards as a Slurm job array merge into the whole run (JSON, text, web page, CSV), byte for byte"
