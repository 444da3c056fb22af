#!/usr/bin/env bash
# zkp simulate on a Slurm cluster: the run's shards as one job array (task i
# plays shard i+1), waited for, then merged into the whole run's JSON, and
# its text summary on standard output.
#   scripts/simulate-slurm.sh ZKP SHARDS OUT.json [SIMULATE OPTIONS...]
# SIMULATE OPTIONS are the run's own (--careers, --years, --strategy,
# --seed); each task adds --shard, --threads and --json. ZKP and OUT's
# folder must be on a file system that every node sees: the tasks write
# their parts to OUT.parts/ beside OUT (part-I.json, and task-I.log, each
# task's own output). Environment: SLURM_CPUS, the threads of each task
# (its --cpus-per-task; default 1); SIMULATE_HTML and SIMULATE_CSV, the
# run's web page and CSV, which the merge writes as well (each task writes
# its part's CSV beside its JSON for it); SBATCH_OPTIONS, more options for sbatch
# (--partition=..., --time=...); sbatch reads its own SBATCH_* variables
# and SLURM_CONF as well.
set -euo pipefail
usage="usage: simulate-slurm.sh ZKP SHARDS OUT.json [SIMULATE OPTIONS...]"
[ $# -ge 3 ] || { echo "$usage" >&2; exit 2; }
zkp=$1
shards=$2
out=$3
shift 3
cpus=${SLURM_CPUS:-1}
fail() {
  echo "simulate-slurm: $*" >&2
  exit 2
}
[ -x "$zkp" ] || fail "$zkp is not a program"
[[ $shards =~ ^[1-9][0-9]*$ ]] || fail "SHARDS must be a whole number from 1, not '$shards'"
[[ $cpus =~ ^[1-9][0-9]*$ ]] || fail "SLURM_CPUS must be a whole number from 1, not '$cpus'"
for option in "$@"; do
  case "$option" in
    --shard | --threads | --json | --csv | --html | --career | --journal | \
      --shard=* | --threads=* | --json=* | --csv=* | --html=* | --career=* | --journal=*)
      fail "$option is the script's to give (SIMULATE_HTML=FILE, SIMULATE_CSV=FILE)" ;;
  esac
done
command -v sbatch >/dev/null || fail "no sbatch here: run it where Slurm jobs are submitted"
zkp=$(cd "$(dirname "$zkp")" && pwd)/$(basename "$zkp")
mkdir -p "$(dirname "$out")"
parts=$(cd "$(dirname "$out")" && pwd)/$(basename "$out").parts
rm -rf "$parts"
mkdir -p "$parts"

# The task's script: its arguments are the program, the shard count,
# whether to write CSV (csv or json) and the run's options, so that sbatch
# passes them on unquoted by any shell.
cat >"$parts/task.sh" <<'EOF'
#!/bin/sh
zkp=$1
shards=$2
part=part-$SLURM_ARRAY_TASK_ID
[ "$3" = csv ] && set -- "$@" --csv "$part.csv"
shift 3
exec "$zkp" simulate "$@" --threads "${SLURM_CPUS_PER_TASK:-1}" \
  --shard "$((SLURM_ARRAY_TASK_ID + 1))/$shards" --json "$part.json"
EOF
csv=json
[ -z "${SIMULATE_CSV:-}" ] || csv=csv
# shellcheck disable=SC2086 # SBATCH_OPTIONS is a list of options
if ! job=$(sbatch --wait --parsable --array="0-$((shards - 1))" --cpus-per-task="$cpus" \
  --job-name=zkp-simulate --output="$parts/task-%a.log" --chdir="$parts" \
  ${SBATCH_OPTIONS:-} "$parts/task.sh" "$zkp" "$shards" "$csv" "$@"); then
  echo "simulate-slurm: the job array ${job:-} did not end well; each task's output is in" \
    "$parts/task-*.log" >&2
  exit 1
fi
for ((i = 0; i < shards; i++)); do
  [ -s "$parts/part-$i.json" ] || { echo "simulate-slurm: task $i left no part-$i.json" >&2; exit 1; }
done
more=()
[ -z "${SIMULATE_HTML:-}" ] || more+=(--html "$SIMULATE_HTML")
[ -z "${SIMULATE_CSV:-}" ] || more+=(--csv "$SIMULATE_CSV")
"$zkp" simulate merge "$parts"/part-*.json --json "$out" "${more[@]}"
