#!/usr/bin/env bash
# Builds the native tree (build-time tools, unit tests, benchmark) and the
# Windows tree (Setup.exe and the tests that run under Wine).
#   scripts/build.sh              both trees in build/
#   ZORV_WERROR=ON                warnings are errors (CI)
#   ZORV_BUILD_DIR=DIR            build somewhere else
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${ZORV_BUILD_DIR:-$root/build}
werror=${ZORV_WERROR:-OFF}

cmake -S "$root" -B "$out/native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORV_WERROR="$werror" >/dev/null
cmake --build "$out/native"

cmake -S "$root" -B "$out/windows" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORV_WERROR="$werror" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DZORV_HOST_TOOLS="$out/native/ZorvHostTools.cmake" >/dev/null
cmake --build "$out/windows"
