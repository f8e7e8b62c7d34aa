#!/usr/bin/env bash
# Installs what is missing, builds every tree and runs every test:
#   - native: unit tests, fuzz regressions and a bounded fuzz run, all under
#     AddressSanitizer and UndefinedBehaviorSanitizer (clang);
#   - windows: the same unit tests and the Windows tests under Wine, in Xvfb.
# Warnings are errors here.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${ZORV_BUILD_DIR:-$root/build}
jobs=$(nproc)

bash "$root/scripts/install-deps.sh"

export ZORV_WERROR=ON
ZORV_BUILD_DIR="$out" bash "$root/scripts/build.sh"

CC=clang CXX=clang++ cmake -S "$root" -B "$out/sanitize" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZORV_WERROR=ON -DZORV_SANITIZE=ON -DZORV_FUZZ=ON >/dev/null
cmake --build "$out/sanitize"

echo "== native tests (ASan + UBSan)"
ctest --test-dir "$out/sanitize" --output-on-failure -j "$jobs"

echo "== Windows tests (Wine, Xvfb)"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$out/windows" --output-on-failure -j "$jobs"
