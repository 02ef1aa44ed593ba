#!/bin/sh
# The window on a data directory another running game holds: it says so and exits with status 3, and with
# --no-save it starts (and is closed by its automation script). Usage: window_data_dir.sh CADENCE SCRATCH
set -u
cadence=$1
dir=$2/data
rm -rf "$2" && mkdir -p "$dir"
# flock(1) takes the same advisory lock a running game holds on DIR/lock; --no-fork, so killing it frees the lock.
flock --no-fork "$dir/lock" sleep 30 </dev/null >/dev/null 2>&1 &
holder=$!
sleep 0.5
err=$(xvfb-run -a -s "-screen 0 640x360x24" "$cadence" --data-dir "$dir" --size 640x360 2>&1 >/dev/null)
status=$?
printf 'quit\n' > "$2/quit.txt"
xvfb-run -a -s "-screen 0 640x360x24" "$cadence" --data-dir "$dir" --size 640x360 --no-save \
  --automation "$2/quit.txt" >/dev/null 2>&1
unsaved=$?
kill "$holder"
echo "status $status: $err"
echo "with --no-save: status $unsaved"
case "$err" in *"is in use by another running game"*) ;; *) exit 1 ;; esac
[ "$status" -eq 3 ] && [ "$unsaved" -eq 0 ]
