#!/usr/bin/env bash
# apt-get as the build runs it: as root (through sudo if need be), in the C
# locale, its output held back and shown in full only if it fails, and
# patient with a package manager lock that another run holds (an upgrade,
# another apt-get, a software centre): it says once that it waits, then
# tries again every few seconds, for up to ZKP_APT_LOCK_WAIT seconds (300)
# in all; then it gives up with apt's own message and status (100).
#   scripts/apt-get.sh APT_GET_ARG...       (run)
#   . scripts/apt-get.sh; apt_get ARG...     (sourced: one wait and one
#                                            notice for all the calls)
# apt's DPkg::Lock::Timeout covers dpkg's locks only, not the package
# lists' lock that apt-get update takes, and under -qq it says nothing
# while it waits; this one loop waits for every lock alike. A run stopped
# at a lock has changed nothing, so trying it again is safe.
# ZKP_APT_LOCK_POLL: the seconds between tries (3).

apt_lock_deadline=""
apt_lock_told=""

# "/var/lib/dpkg/lock-frontend is held by process 4242 (apt-get)" from the
# rest of apt's line (older apts say "- open (11: Resource temporarily
# unavailable)" instead of naming the process).
apt_lock_holder() {
  local re='^([^ ]+)\. It is held by (.*)$'
  if [[ $1 =~ $re ]]; then
    echo "${BASH_REMATCH[1]} is held by ${BASH_REMATCH[2]}"
  else
    echo "${1%% *} is locked"
  fi
}

apt_get() {
  local limit=${ZKP_APT_LOCK_WAIT:-300} poll=${ZKP_APT_LOCK_POLL:-3}
  local sudo=() log status lock
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  log=$(mktemp)
  while :; do
    status=0
    "${sudo[@]}" env LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get "$@" >"$log" 2>&1 || status=$?
    # "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by
    # process 4242 (apt-get)": held by another run, not refused to us.
    lock=$(sed -n '/^E: Could not get lock /{s///p;q}' "$log")
    if [ "$status" -eq 0 ] || [ -z "$lock" ]; then
      break
    fi
    # The wait is counted from the first lock found held.
    [ -n "$apt_lock_deadline" ] || apt_lock_deadline=$((SECONDS + limit))
    [ "$SECONDS" -lt "$apt_lock_deadline" ] || break
    if [ -z "$apt_lock_told" ]; then
      echo "Waiting up to $limit seconds for another package manager to finish: $(apt_lock_holder "$lock")" >&2
      apt_lock_told=yes
    fi
    sleep "$poll"
  done
  if [ "$status" -ne 0 ]; then
    cat "$log" >&2
    [ -z "$lock" ] || echo "${0##*/}: the lock was still held after $limit seconds; try again once the other package manager has finished" >&2
  fi
  rm -f "$log"
  return "$status"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -uo pipefail
  apt_get "$@"
fi
