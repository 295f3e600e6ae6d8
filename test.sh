#!/usr/bin/env bash
# Installs what is missing, builds, runs every test, then does it again under ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/setup.sh
orvanel_install_missing

# Tests never open a real display or sound device.
export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy

jobs=$(orvanel_jobs)
run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --timeout 120 --output-on-failure
}

echo "== build and test"
run_suite build
echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build-sanitize -DORVANEL_SANITIZE=ON -DORVANEL_BENCH=OFF
