#!/usr/bin/env bash
# The almanac of a long career: a journal of N shows (every match narrated,
# the soak's bot playing), told as text, JSON and a web page, timed as a
# whole process; and its peak memory beside that of a career half as long,
# and the peak memory of --replay and --resume of the same journals.
#   bench/almanac.sh BUILD_DIR [SHOWS]     (default: build/bench, 1000 shows)
set -euo pipefail
build=${1:-build/bench}
shows=${2:-1000}
zkp=$(realpath "$build/app/zkp")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

journal() {  # SHOWS DIR: a journal of SHOWS narrated shows in DIR/career.zkj
  mkdir -p "$2"
  # The soak writes the bot's key script into DIR before it replays it; its
  # verdict is of no matter here (a run this short never takes the money to
  # its ceiling, so it always says FAILED).
  "$build/soak/soak" --shows "$1" --dir "$2" >/dev/null 2>&1 || true
  [ -s "$2/soak.keys" ] || { echo "almanac.sh: no key script from the soak" >&2; exit 1; }
  (cd "$2" && "$zkp" --script soak.keys --journal career.zkj \
      --clock 12:00:00.00+7 --frames /dev/null)
}

measure() {  # DIR: seconds and peak kB of one almanac, all three pages
  /usr/bin/time -f "%e %M" "$zkp" almanac "$1/career.zkj" --json "$1/a.json" \
      --html "$1/a.html" 2>&1 >"$1/a.txt" | tail -1
}

peak() {  # COMMAND...: the peak kB of a run, its output dropped
  /usr/bin/time -f "%M" "$@" 2>&1 >/dev/null | tail -1
}

replays() {  # DIR: the peak kB of --replay, of --replay - from a pipe, and of --resume
  local d=$1
  cp "$d/career.zkj" "$d/resumed.zkj"
  printf '5\n' >"$d/exit.keys"  # the hub's exit, asked afresh
  (cd "$d" && echo "$(peak "$zkp" --replay career.zkj --frames /dev/null)" \
      "$(cat career.zkj | peak "$zkp" --replay - --frames /dev/null)" \
      "$(peak "$zkp" --resume resumed.zkj --script exit.keys --frames /dev/null)")
}

journal "$shows" "$work/long"
journal $((shows / 2)) "$work/half"
keys=$(grep -c '^key ' "$work/long/career.zkj")
read -r seconds kb < <(measure "$work/long")
read -r _ halfkb < <(measure "$work/half")
echo "almanac of $shows narrated shows ($keys keys): $seconds s, peak $kb kB"
echo "almanac of $((shows / 2)) shows: peak $halfkb kB"
read -r replay piped resume < <(replays "$work/long")
read -r halfreplay halfpiped halfresume < <(replays "$work/half")
echo "--replay: peak $replay kB ($halfreplay kB for $((shows / 2)) shows)," \
    "from a pipe $piped kB ($halfpiped kB); --resume: $resume kB ($halfresume kB)"
ls -l "$work/long" | awk '/a\.(json|html|txt)/ {print "  " $NF ": " $5 " bytes"}'
