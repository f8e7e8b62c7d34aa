#!/usr/bin/env bash
# Builds Zorv Setup and opens the launcher under Wine:
#   scripts/run.sh                installs what is missing, builds in build/, runs
#   ZORV_BUILD_DIR=DIR            build and run somewhere else
#
# The launcher runs from <build>/run, with the tests' main.exe copied beside
# it, so that "Install" visibly works: each click opens a small "main.exe"
# window that tells its process id and how it was asked to show itself (it
# closes after a minute). Wine runs in a prefix of its own, <build>/run-prefix,
# made the first time.
#
# With a display (DISPLAY set) the launcher runs in the foreground until you
# close it. Without one, it opens in an Xvfb of its own; once the window is
# painted a screenshot is saved to <build>/screenshot.png, and the launcher and
# that Xvfb are ended again.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${ZORV_BUILD_DIR:-$root/build}
mkdir -p "$out"
out=$(cd "$out" && pwd)

bash "$root/scripts/install-deps.sh"
ZORV_BUILD_DIR="$out" bash "$root/scripts/build.sh"

run="$out/run"
mkdir -p "$run"
cp "$out/windows/launcher/Setup.exe" "$out/windows/tests/e2e/main.exe" "$run/"
cd "$run"

export WINEPREFIX="$out/run-prefix" WINEDEBUG=-all WINEARCH=win32
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine's desktop lives as long as the prefix's server and keeps the display it
# was started on: end a server of this prefix left from another display.
open_prefix() {
  wineserver -k 2>/dev/null || true
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    bash "$root/tests/support/new-wine-prefix.sh" "$WINEPREFIX"
  fi
}

if [ -n "${DISPLAY:-}" ]; then
  open_prefix
  exec wine Setup.exe
fi

# No display: everything below is ended on the way out, by the ids we started.
xvfb_pid=""
setup_pid=""
scratch=$(mktemp -d)
finish() {
  if [ -n "$setup_pid" ]; then
    kill "$setup_pid" 2>/dev/null || true
    wait "$setup_pid" 2>/dev/null || true
  fi
  wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap finish EXIT

# Polls a command until it succeeds, for at most $1 seconds.
poll() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ]; then return 1; fi
    sleep 0.1
  done
}

# Xvfb picks a free display itself and writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
has_display() { grep -q '[0-9]' "$scratch/display"; }
poll 10 has_display || { echo "Xvfb did not start:" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(tr -dc 0-9 <"$scratch/display")"
open_prefix

wine Setup.exe &
setup_pid=$!

# Painted: the window is up and two grabs of it in a row are the same and not
# of one colour (before its first paint a window is a plain rectangle).
window_geometry() {
  local id info
  id=$(xwininfo -root -children | awk '/"Zorv Setup"/ { print $1; exit }')
  [ -n "$id" ] || return 1
  info=$(xwininfo -id "$id") || return 1
  local x y w h
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info")
  h=$(sed -n 's/.*Height: *//p' <<<"$info")
  # The part on the screen: Wine may place the frame a pixel off the edge.
  echo "$((w + (x < 0 ? x : 0)))x$((h + (y < 0 ? y : 0)))+$((x > 0 ? x : 0))+$((y > 0 ? y : 0))"
}
painted() {
  local geometry
  geometry=$(window_geometry) || return 1
  xwd -root -silent >"$scratch/now.xwd" || return 1
  if [ -f "$scratch/before.xwd" ] && cmp -s "$scratch/now.xwd" "$scratch/before.xwd"; then
    local spread
    spread=$(convert "$scratch/now.xwd" -crop "$geometry" -format '%[fx:standard_deviation]' info:)
    if awk -v s="$spread" 'BEGIN { exit !(s > 0.01) }'; then return 0; fi
  fi
  mv "$scratch/now.xwd" "$scratch/before.xwd"
  return 1
}
if ! poll 30 painted; then
  echo "The launcher's window was not painted within 30 s." >&2
  exit 1
fi
convert "$scratch/now.xwd" "$out/screenshot.png"
echo "Screenshot of the launcher: $out/screenshot.png"

# Close it as a user would: Alt+F4 with the pointer over the window.
xdotool mousemove 100 300 key alt+F4
ended() { ! kill -0 "$setup_pid" 2>/dev/null; }
if ! poll 15 ended; then
  echo "The launcher did not end on Alt+F4 within 15 s; ending it." >&2
fi
