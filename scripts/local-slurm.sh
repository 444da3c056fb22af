#!/usr/bin/env bash
# A one-node Slurm cluster on this machine, to try job arrays without a
# cluster: its own munged, slurmctld and slurmd, all in one scratch folder,
# on ports of their own, so that it meets no other Slurm or munge here.
#   scripts/local-slurm.sh start DIR   # then SLURM_CONF=DIR/slurm.conf sbatch ...
#   scripts/local-slurm.sh stop DIR    # ends what start started, by process id
# start needs root (slurmd runs jobs as their user; munged runs as munge),
# Debian's slurm-wlm and munge (scripts/install-deps.sh slurm) and the
# munge key the package made. When the daemons cannot start here it says
# why in one line on standard error, stops what it started, and exits 77.
set -euo pipefail
usage="usage: local-slurm.sh start|stop DIR"
action=${1:?$usage}
dir=${2:?$usage}

cannot() {
  echo "local-slurm: cannot start a one-node Slurm here: $*" >&2
  stop_daemons
  exit 77
}

# Each daemon's pid is kept in DIR/started, one a line, in the order they
# started; stop ends them in the opposite order and waits for each.
stop_daemons() {
  [ -f "$dir/started" ] || return 0
  local pid
  for pid in $(tac "$dir/started"); do
    kill "$pid" 2>/dev/null || continue
    for _ in $(seq 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  done
  rm -f "$dir/started"
}

# The pid a daemon wrote to its pid file, once it has (it forks first).
recorded_pid() {
  local file=$1
  for _ in $(seq 100); do
    if [ -s "$file" ]; then
      cat "$file" >>"$dir/started"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Two TCP ports nothing listens on now, for slurmctld and slurmd.
free_ports() {
  python3 -c '
import socket
socks = [socket.socket() for _ in range(2)]
for s in socks:
    s.bind(("127.0.0.1", 0))
print(*(s.getsockname()[1] for s in socks))'
}

start() {
  [ "$(id -u)" -eq 0 ] || cannot "it needs root (slurmd and munged switch users)"
  local tool
  for tool in munged munge slurmctld slurmd sbatch sinfo; do
    command -v "$tool" >/dev/null || cannot "no $tool (apt-get install slurm-wlm munge)"
  done
  [ -r /etc/munge/munge.key ] || cannot "no munge key in /etc/munge/munge.key"
  id munge >/dev/null 2>&1 || cannot "no munge user"
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  : >"$dir/started"
  mkdir -p "$dir"/{state,spool,run,log,munge}
  # munged checks that every folder above its socket lets others through.
  chmod 755 "$dir"
  chown munge:munge "$dir/munge"
  runuser -u munge -- munged --socket="$dir/munge/socket" --pid-file="$dir/munge/munged.pid" \
    --log-file="$dir/munge/munged.log" --seed-file="$dir/munge/seed" 2>"$dir/log/munged.err" ||
    cannot "munged did not start: $(tail -1 "$dir/log/munged.err")"
  recorded_pid "$dir/munge/munged.pid" || cannot "munged wrote no pid file"

  local host memory ports
  host=$(hostname -s)
  memory=$(awk '/^MemTotal/ { m = int($2 / 1024) - 1024; print (m > 500 ? m : 500) }' /proc/meminfo)
  read -r -a ports <<<"$(free_ports)"
  cat >"$dir/slurm.conf" <<EOF
ClusterName=zkplocal
SlurmctldHost=$host
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$dir/munge/socket
CredType=cred/munge
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/run/slurmctld.pid
SlurmdPidFile=$dir/run/slurmd.pid
SlurmctldLogFile=$dir/log/slurmctld.log
SlurmdLogFile=$dir/log/slurmd.log
SlurmctldPort=${ports[0]}
SlurmdPort=${ports[1]}
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
MpiDefault=none
JobAcctGatherType=jobacct_gather/none
NodeName=$host CPUs=$(nproc) RealMemory=$memory State=UNKNOWN
PartitionName=main Nodes=$host Default=YES MaxTime=INFINITE State=UP
EOF
  slurmctld -f "$dir/slurm.conf" 2>"$dir/log/slurmctld.err" ||
    cannot "slurmctld did not start: $(tail -1 "$dir/log/slurmctld.err")"
  recorded_pid "$dir/run/slurmctld.pid" || cannot "slurmctld wrote no pid file"
  slurmd -f "$dir/slurm.conf" 2>"$dir/log/slurmd.err" ||
    cannot "slurmd did not start: $(tail -1 "$dir/log/slurmd.err")"
  recorded_pid "$dir/run/slurmd.pid" || cannot "slurmd wrote no pid file"
  # The node takes a moment to report to the controller.
  for _ in $(seq 300); do
    if [ "$(SLURM_CONF=$dir/slurm.conf sinfo -h -o %t 2>/dev/null)" = idle ]; then
      echo "SLURM_CONF=$dir/slurm.conf"
      return 0
    fi
    sleep 0.1
  done
  cannot "the node did not come up in 30 s (logs in $dir/log)"
}

case "$action" in
  start) start ;;
  stop) stop_daemons ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
