#!/usr/bin/env bash
# The Release binary as a whole process, measured in CPU time (user plus
# system, from wait4's rusage) so that a loaded machine does not count:
# - the scripted year (bench/year.keys: 108 shows, every match narrated)
#   played with no frames, in CPU time a key, start-up included, and its
#   peak resident memory;
# - start-up to the first frame against a trivial C program started the
#   same way, as the median ratio of paired runs.
# It runs in a tmpfs directory (/dev/shm) so that the card file's rewrites
# do not measure the disk. Before measuring it checks that the year still
# plays as it did: its frames and its card file against bench/year.sha256.
#   bench/process.sh [ZKP_BINARY] [PROCESS_BENCH] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
zkp=$(realpath "${1:-build/bench/app/zkp}")
tool=$(realpath "${2:-build/bench/bench/process_bench}")
runs=${3:-21}

. "$here/scratch_dir.sh" zkp-bench
cat >"$dir/trivial.c" <<'C'
#include <stdio.h>
int main(void) { puts("trivial"); return 0; }
C
cc -O2 -o "$dir/trivial" "$dir/trivial.c"
cd "$dir"

# The year's frames and card file, byte for byte as they were.
"$zkp" --script year.keys --frames frames.txt --clock 08:00:00.00+37
sums=$(sha256sum frames.txt Show.html)
if [ "$sums" != "$(cat "$here/year.sha256")" ]; then
  echo "FAILED: the year's frames or card file differ from bench/year.sha256:" >&2
  echo "$sums" >&2
  exit 1
fi
rm -f frames.txt Show.html
echo "year: frames and card file as recorded"

"$tool" year "$zkp" year.keys "$runs"
"$tool" startup "$zkp" ./trivial $((runs * 10))
