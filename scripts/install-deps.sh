#!/usr/bin/env bash
# Installs what building and testing Zorv Setup needs on Debian 12.
# Idempotent: when every package is already there it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build git
  g++-mingw-w64-i686 binutils-mingw-w64-i686 mingw-w64-tools
  clang libclang-rt-14-dev llvm
  googletest libgtest-dev libbenchmark-dev
  wine wine32 fonts-wine
  xvfb xdotool x11-utils x11-apps imagemagick
  python3 python3-pefile python3-pil
)

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

need_i386=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
  need_i386=1
fi

missing=()
for p in "${packages[@]}"; do
  name=$p
  [ "$p" = wine32 ] && name=wine32:i386
  if ! dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ] && [ $need_i386 -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
