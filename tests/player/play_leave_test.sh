#!/usr/bin/env bash
# A host that says Leave on stdin before the game's first frame: the command
# applies at that frame, so the run ends at once with its "finish".
#
#   play_leave_test.sh QOR WORK_DIR
set -euo pipefail

qor=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
out=$work/messages.txt

status=0
printf 'Leave\n' | SDL_AUDIODRIVER=dummy "$qor" play --config '{"seed":7}' --window 180x400 \
  --mute --seconds 1 >"$out" 2>"$work/stderr.txt" || status=$?
if [[ $status -ne 0 ]] || [[ $(sed -n 3p "$out") != *'"type":"finish"'* ]] ||
  [[ $(grep -c '"type":"finish"' "$out") -ne 1 ]]; then
  echo "FAIL: status $status; the third message is not the one finish" >&2
  head -n 5 "$out" >&2
  cat "$work/stderr.txt" >&2
  exit 1
fi
echo "PASS: Leave before the first frame ends the run"
