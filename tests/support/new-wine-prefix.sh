#!/usr/bin/env bash
# Makes a fresh Wine prefix for one test run: wipes DIR, initialises it, and
# installs Wine's own fonts into it, so that "MS Sans Serif" is the real
# raster font and not a silent substitute.
#   new-wine-prefix.sh DIR
set -euo pipefail
dir=${1:?usage: new-wine-prefix.sh DIR}
case "$dir" in /*) ;; *) dir="$PWD/$dir" ;; esac

export WINEPREFIX="$dir" WINEDEBUG=-all WINEARCH=win32
# No Mono or Gecko install prompts: nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="

if [ -d "$dir" ]; then
  wineserver -k 2>/dev/null || true
  rm -rf "$dir"
fi
mkdir -p "$dir"
wineboot -i
wineserver -w
cp /usr/share/wine/fonts/* "$dir/drive_c/windows/Fonts/"
# One server for the whole run, and Wine's background processes (services,
# the desktop) started now, detached from any output: started by the first
# test instead, they would hold that test's output pipe open until the run
# ends. The run's cleanup (`wineserver -k`) ends them all.
wineserver -p </dev/null >/dev/null 2>&1
wineboot </dev/null >/dev/null 2>&1
