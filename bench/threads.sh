#!/usr/bin/env bash
# zkp simulate's threads against the machine's own linear: the same careers
# of stars played by one process of N threads and by N processes of one
# thread each, started together, ROUNDS times in turn; and one thread alone.
# On a machine whose processors slow down when they are all busy, one
# thread alone is no measure of linear; N processes of one thread are, and
# the threads should give about the same rate.
#   bench/threads.sh [ZKP] [N] [CAREERS_A_THREAD] [ROUNDS]
#   (defaults: build/bench/app/zkp, the processors, 200, 3)
set -euo pipefail
zkp=$(realpath "${1:-build/bench/app/zkp}")
n=${2:-$(nproc)}
each=${3:-200}
rounds=${4:-3}

seconds() {  # COMMAND...: wall seconds of a run, its output dropped
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }' 
}

processes() {  # N processes of one thread, EACH careers each, started together
  local i pids=()
  for ((i = 1; i <= n; i++)); do
    "$zkp" simulate --careers "$each" --strategy stars --threads 1 --seed "$i" \
      --json /dev/null >/dev/null &
    pids+=($!)
  done
  wait "${pids[@]}"
}

for ((r = 1; r <= rounds; r++)); do
  threads=$(seconds "$zkp" simulate --careers $((n * each)) --strategy stars --threads "$n" \
    --json /dev/null)
  procs=$(seconds processes)
  alone=$(seconds "$zkp" simulate --careers "$each" --strategy stars --threads 1 --json /dev/null)
  printf 'round %d: %d threads %.3f s, %d processes %.3f s, one thread alone %.3f s:' \
    "$r" "$n" "$threads" "$n" "$procs" "$alone"
  printf ' threads against the processes %.2f, against one thread alone %.2f\n' \
    "$(awk -v a="$procs" -v b="$threads" 'BEGIN { print a / b }')" \
    "$(awk -v a="$alone" -v b="$threads" 'BEGIN { print a / b }')"
done
