#!/usr/bin/env bash
# Plays `qor play` for real in a window on the X display this runs under
# (xvfb-run gives one), with sound through SDL2's disk driver: presses keys
# in the window as a person would and checks on stdout that the game got
# them, takes a screenshot of the window and checks that it shows the road
# and the HUD, then closes the window and checks the run's final messages.
#
#   play_window_test.sh QOR CLOSE_WINDOW WORK_DIR
set -euo pipefail

qor=$1
close_window=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
out=$work/messages.txt

fail() {
  echo "FAIL: $*" >&2
  echo "--- stdout" >&2
  tail -n 5 "$out" >&2 || true
  echo "--- stderr" >&2
  cat "$work/stderr.txt" >&2 || true
  exit 1
}

# Waits (at most 40 s) for a line of stdout matching the pattern.
wait_for() {
  for _ in $(seq 800); do
    grep -q -- "$1" "$out" && return 0
    kill -0 "$player" 2>/dev/null || fail "the player ended while waiting for $1"
    sleep 0.05
  done
  fail "no message matching $1"
}

# Seed 7 puts its first litter in lanes 0 and 1, left of the runner's start
# in lane 2; shields keep the run going whatever it meets there.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/audio.raw \
  "$qor" play --config '{"seed":7,"shield":3,"jump":1}' --window 360x800 \
  >"$out" 2>"$work/stderr.txt" </dev/null &
player=$!
trap 'kill "$player" 2>/dev/null || true' EXIT

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Qor$' | head -n 1)
[[ -n "$window" ]] || fail "no window named Qor"
xdotool windowfocus "$window" || true

# Steer left twice once the countdown is over. All the litter in the first
# 140 units of seed 7 lies in lanes 0 and 1, so a reward before then (the
# HUD counting it in the bag) shows the runner left its starting lane 2.
stage_end=$("$qor" plan --seed 7 | grep -o '"stageEnds":\[[0-9.]*' | grep -o '[0-9.]*$')
wait_for '"countdown":0.0'
xdotool key --window "$window" Left
sleep 0.15
xdotool key --window "$window" Left
wait_for '"bag":1'
progress=$(grep '"bag":1' "$out" | head -n 1 | grep -o '"progress":[-0-9.e]*' | cut -d: -f2)
awk -v p="$progress" -v end="$stage_end" 'BEGIN { exit !(p * end < 120) }' ||
  fail "the first litter was collected at $progress of $stage_end units"

# Space is the host's Jump button: the HUD counts the jump used.
xdotool key --window "$window" space
wait_for '"jumps":0'

# The picture of the window as it stands.
import -window "$window" "$work/window.png"

# Escape asks the host to pause.
xdotool key --window "$window" Escape
wait_for '"type":"pauseRequested"'

# Closing the window leaves the run: "finish" goes out and the tool ends well.
"$close_window" "$window"
status=0
wait "$player" || status=$?
trap - EXIT
[[ $status -eq 0 ]] || fail "the player exited with $status"
sed -n '/"type":"pauseRequested"/,$p' "$out" | grep -q '"type":"finish"' ||
  fail "no finish after the window was closed"
[[ $(grep -c '"type":"finish"' "$out") -eq 1 ]] || fail "not exactly one finish"
[[ -s "$work/audio.raw" ]] || fail "nothing went to the sound device"

# The screenshot: the window's size, the HUD's dark bar at the top with light
# text in it, and the road (grey, darker than the sky) in the lower middle.
read -r width height < <(identify -format '%w %h\n' "$work/window.png")
[[ $width -eq 360 && $height -eq 800 ]] || fail "the screenshot is ${width}x${height}"
region() {  # mean brightness and colourfulness of WxH+X+Y
  convert "$work/window.png" -crop "$1" +repage -colorspace HSL \
    -format '%[fx:mean.b] %[fx:mean.g]\n' info:
}
read -r bar_light _ < <(region 360x40+0+0)
bar_top=$(convert "$work/window.png" -crop 360x40+0+0 +repage -colorspace Gray \
  -format '%[fx:maxima]\n' info:)
read -r sky_light _ < <(region 360x60+0+170)
read -r road_light road_colour < <(region 80x50+140+730)
echo "bar $bar_light (brightest $bar_top), sky $sky_light, road $road_light (colour $road_colour)"
awk -v bar="$bar_light" -v top="$bar_top" 'BEGIN { exit !(bar < 0.35 && top > 0.8) }' ||
  fail "no dark HUD bar with light text at the top"
awk -v road="$road_light" -v colour="$road_colour" -v sky="$sky_light" \
  'BEGIN { exit !(colour < 0.45 && road < 0.6 && road < sky) }' || fail "no grey road in the lower middle"
echo "PASS: keys, screenshot and close"
