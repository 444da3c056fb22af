# Sourced by the bench scripts: sets `dir` to a new scratch directory,
# removed when the script exits, with the scripted year's keys in it. It is
# in /dev/shm, a tmpfs, so that the card file's rewrites do not measure the
# disk; where /dev/shm is no tmpfs it is an ordinary temporary directory,
# and a note says so.
#   . "$here/scratch_dir.sh" PREFIX      (here: the bench folder)
if [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ]; then
  dir=$(mktemp -d "/dev/shm/$1.XXXXXX")
else
  dir=$(mktemp -d)
  echo "note: /dev/shm is not a tmpfs; measuring in $dir, where the card file's writes may reach the disk"
fi
trap 'rm -rf "$dir"' EXIT
cp "$here/year.keys" "$dir/year.keys"
