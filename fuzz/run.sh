#!/usr/bin/env bash
# Runs every fuzz target for a while, each from its seed corpus.
#   fuzz/run.sh BUILD_DIR SECONDS
# New inputs go to BUILD_DIR/fuzz/work/<target>, so the seeds in the
# repository stay as they are; a crash leaves its input in
# BUILD_DIR/fuzz/artifacts/ and fails the run.
set -euo pipefail
build=${1:?usage: fuzz/run.sh BUILD_DIR SECONDS}
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
targets=(number_answer_fuzz text_answer_fuzz line_editor_fuzz key_script_fuzz printer_fuzz
  journal_fuzz options_fuzz cast_fuzz plain_lines_fuzz)

mkdir -p "$build/fuzz/artifacts"
failed=()
for t in "${targets[@]}"; do
  work="$build/fuzz/work/$t"
  mkdir -p "$work"
  echo "== $t: ${seconds}s"
  if ! "$build/fuzz/$t" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$build/fuzz/artifacts/$t-" \
      "$work" "$here/corpus/$t" >"$build/fuzz/$t.log" 2>&1; then
    failed+=("$t")
    tail -n 40 "$build/fuzz/$t.log"
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/fuzz/$t.log" |
    sed 's/^/   /' || true
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failures in ${failed[*]} (inputs in $build/fuzz/artifacts/)"
  exit 1
fi
echo "fuzz: no failures"
