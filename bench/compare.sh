#!/usr/bin/env bash
# Two builds of the binary on the scripted year, taken in turn so that a
# busy spell of the machine's neighbours falls on both alike: PAIRS rounds
# of RUNS runs each, in /dev/shm as bench/process.sh runs them. Prints each
# round's medians, then the median of each binary's medians and the median
# of the rounds' ratios (new over old), in CPU time a key. It checks nothing
# of what the year shows; bench/process.sh does.
#   bench/compare.sh OLD_ZKP NEW_ZKP [PROCESS_BENCH] [PAIRS] [RUNS]
# For example, against a worktree of an older commit built with the same
# preset:
#   git worktree add /tmp/old COMMIT && (cd /tmp/old && cmake --preset bench &&
#     cmake --build --preset bench --target zkp)
#   bench/compare.sh /tmp/old/build/bench/app/zkp build/bench/app/zkp
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -lt 2 ]; then
  echo "usage: bench/compare.sh OLD_ZKP NEW_ZKP [PROCESS_BENCH] [PAIRS] [RUNS]" >&2
  exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
tool=$(realpath "${3:-build/bench/bench/process_bench}")
pairs=${4:-6}
runs=${5:-21}

. "$here/scratch_dir.sh" zkp-compare
cd "$dir"

# The CPU time a key that process_bench gives as the median of its runs.
nsAKey() {
  "$tool" year "$1" year.keys "$runs" | sed -n -E 's/.*\(user\+sys\) ([0-9]+) ns a key.*/\1/p'
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

: >old.txt
: >new.txt
: >ratio.txt
for ((i = 1; i <= pairs; ++i)); do
  a=$(nsAKey "$old")
  b=$(nsAKey "$new")
  echo "$a" >>old.txt
  echo "$b" >>new.txt
  awk -v a="$a" -v b="$b" 'BEGIN {printf "%.3f\n", b / a}' >>ratio.txt
  echo "round $i: old $a ns a key, new $b ns a key"
done
echo "old: median $(median <old.txt) ns a key; new: median $(median <new.txt) ns a key;" \
  "new/old: median ratio $(median <ratio.txt) ($pairs rounds of $runs runs)"
