#!/usr/bin/env bash
# Builds the game (build/release, as tools/setup.sh --build does) and plays it
# headless with the taps a player makes, saving screenshots into
# docs/screenshots/: each screen at 480 x 320 (NAME.png) and at 960 x 640
# (NAME@2x.png).
#
#   tools/screenshots.sh
#
# The screens: the menu, the level selection, level 2 before Go (the speed
# set), its pause panel, and the level-complete and level-failed panels. The
# player has passed level 1 (a saved level.txt), so level 2 is open.
# Fails when the game reports a missing picture or sound on the way.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C build/release tarvello

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/shots"
printf '[{"level":1},{"level":0},{"level":0}]' >"$work/data/level.txt"

shot() {  # the script lines that save one screen at both sizes
  printf 'shot %s/shots/%s.png\nshot %s/shots/%s@2x.png 960 640\n' "$work" "$1" "$work" "$1"
}

{
  echo "wait 1500"                      # the loading screen, then the menu
  shot menu
  echo "tap 240 140"                    # Play
  echo "wait 1500"
  shot level-selection
  echo "tap 163 85"                     # level 2
  echo "wait 6500"                      # the pan from the poles back to the car
  echo "down 55 202"                    # drag the speed arrow up to 55
  echo "move 55 170"
  echo "move 55 134.7"
  echo "up 55 134.7"
  echo "wait 300"
  shot level-2
  echo "tap 40 284"                     # pause
  echo "wait 1500"
  shot pause
  echo "tap 240 88"                     # resume
  echo "wait 1000"
  echo "tap 450 284"                    # Go: the car stops between the poles
  echo "wait 16000"                     # the banner, the panel and its stars
  shot level-complete
  echo "tap 240 235"                    # Replay
  echo "wait 7500"
  echo "down 55 202"                    # speed 30: the car stops short
  echo "move 55 165.7"
  echo "up 55 165.7"
  echo "tap 450 284"
  echo "wait 15000"
  shot level-failed
  echo "quit"
} >"$work/script.txt"

build/release/tarvello --headless --data-dir "$work/data" --script "$work/script.txt" 2>"$work/console.txt" >/dev/null ||
  { cat "$work/console.txt" >&2; echo "screenshots: the game run failed" >&2; exit 1; }
if grep -E "missing asset|missing sound|cannot read|screenshot" "$work/console.txt" >&2; then
  echo "screenshots: the game reported the problems above" >&2
  exit 1
fi

mkdir -p docs/screenshots
count=0
for f in "$work"/shots/*.png; do
  cp "$f" docs/screenshots/
  count=$((count + 1))
done
echo "wrote $count screenshots into $root/docs/screenshots"
