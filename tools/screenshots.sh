#!/usr/bin/env bash
# Builds the game (build/release, as tools/setup.sh --build does) and plays it
# headless with the taps a player makes, saving screenshots into
# docs/screenshots/: each screen at 480 x 320 (NAME.png) and at 960 x 640
# (NAME@2x.png).
#
#   tools/screenshots.sh                       the screens below
#   tools/screenshots.sh [--wait MS] [--at MS,...] --level N METER [--out DIR] ...
#                                              level N as a player first sees it
#
# The screens: the menu, the level selection, level 2 before Go (the speed
# set), its pause panel, and the level-complete and level-failed panels. The
# player has passed level 1 (a saved level.txt), so level 2 is open.
# With --level (repeatable) it plays level N instead, with the levels before
# it passed: level-N (Go shown, the speed set to METER) and level-N-result
# (the panel after the run), into DIR (default docs/screenshots/). Go is
# pressed MS after entering the level (--wait, for the levels after it;
# default 9000, after the longest opening). --at adds, for the levels after
# it, a shot level-N-at-MS that many ms after Go (a moment of the run).
# A level whose run depends on the moment of Go needs the wait to end as Go
# shows: level 39's pendulum lets its first drive reach the crane only then
# (--wait 2600 --at 5000 --level 39 93; with the default wait it fails).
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

play() {  # runs the script in $work/script.txt on $work/data
  build/release/tarvello --headless --data-dir "$work/data" --script "$work/script.txt" 2>"$work/console.txt" >/dev/null ||
    { cat "$work/console.txt" >&2; echo "screenshots: the game run failed" >&2; exit 1; }
  if grep -E "missing asset|missing sound|cannot read|screenshot" "$work/console.txt" >&2; then
    echo "screenshots: the game reported the problems above" >&2
    exit 1
  fi
}

levels=()
out=docs/screenshots
wait=9000
at=""
while (($#)); do
  case "$1" in
    --level) levels+=("$2:$3:$wait:$at"); shift 3 ;;
    --wait) wait="$2"; shift 2 ;;
    --at) at="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    *) echo "usage: tools/screenshots.sh [--wait MS] [--at MS,...] [--level N METER]... [--out DIR]" >&2; exit 2 ;;
  esac
done

if ((${#levels[@]})); then
  mkdir -p "$out"
  for lm in "${levels[@]}"; do
    IFS=: read -r n m w a <<<"$lm"
    rm -rf "$work/data" && mkdir -p "$work/data"
    printf '[{"level":%d},{"level":0},{"level":0}]' "$((n - 1))" >"$work/data/level.txt"
    page=$(((n - 1) / 20)) i=$(((n - 1) % 20))
    {
      echo "wait 1500"
      echo "tap 240 140"                 # Play
      echo "wait 1500"
      for ((p = 0; p < page; p++)); do echo "tap 434 293"; echo "wait 1200"; done  # next page
      echo "tap $((78 + 85 * (i % 5))) $((85 + 53 * (i / 5)))"
      echo "wait $w"                     # the opening: pan or camera tour
      y=$(python3 -c "print(17.5 + ($m + 0.5) * 185 / 150)")
      echo "down 55 110"; echo "move 55 $y"; echo "up 55 $y"
      echo "wait 300"
      shot "level-$n"
      case " 4 9 11 17 23 26 33 39 44 48 " in *" $n "*) echo "tap 435 295" ;; *) echo "tap 450 284" ;; esac
      t=0
      for ms in ${a//,/ }; do echo "wait $((ms - t))"; shot "level-$n-at-$ms"; t=$ms; done
      ((t < 25000)) && echo "wait $((25000 - t))"
      shot "level-$n-result"
      echo "quit"
    } >"$work/script.txt"
    play
  done
  cp "$work"/shots/*.png "$out"/
  echo "wrote $(ls "$work"/shots | wc -l) screenshots into $out"
  exit 0
fi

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

play

mkdir -p docs/screenshots
count=0
for f in "$work"/shots/*.png; do
  cp "$f" docs/screenshots/
  count=$((count + 1))
done
echo "wrote $count screenshots into $root/docs/screenshots"
