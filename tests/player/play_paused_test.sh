#!/usr/bin/env bash
# `qor play` on the real clock with a game that pauses early: the paused
# game's picture does not change, so the player draws it again only when
# something on it moves (a paused run costs next to nothing), and --seconds
# ends the run by the real clock. The player's last line on stderr says how
# many pictures it drew in how many seconds.
#
#   play_paused_test.sh QOR WORK_DIR
set -euo pipefail

qor=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

printf '0.5 command Pause 1\n' >"$work/pause.txt"
"$qor" play --config '{"seed":7}' --window 180x400 --mute --input "$work/pause.txt" \
  --seconds 5 >"$work/messages.txt" 2>"$work/stderr.txt" </dev/null
summary=$(grep '^play: [0-9]* pictures in ' "$work/stderr.txt" | tail -n 1)
[[ -n "$summary" ]] || { cat "$work/stderr.txt" >&2; echo "FAIL: no summary" >&2; exit 1; }
pictures=$(echo "$summary" | awk '{print $2}')
seconds=$(echo "$summary" | awk '{print $5}')
echo "$summary"
# Half a second of the running game at most 60 pictures a second, then the
# few the pause itself changes: far from five seconds' worth (300). The
# bound leaves room for a loaded machine, whose start-up frames come late.
(( pictures <= 90 )) || { echo "FAIL: $pictures pictures, most of them of a paused game" >&2; exit 1; }
awk -v s="$seconds" 'BEGIN { exit !(s >= 5 && s < 7) }' ||
  { echo "FAIL: played $seconds s of real time for --seconds 5" >&2; exit 1; }
grep -q '"type":"hud"' "$work/messages.txt" || { echo "FAIL: no messages" >&2; exit 1; }
