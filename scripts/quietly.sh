#!/usr/bin/env bash
# Runs a command with its output held back: nothing is shown when it
# succeeds; when it fails, all of its output, and its exit status is passed on.
#   scripts/quietly.sh COMMAND [ARG]...
set -uo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" >"$log" 2>&1
status=$?
[ "$status" -eq 0 ] || cat "$log" >&2
exit "$status"
