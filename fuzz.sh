#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while, several at once:
#   ./fuzz.sh [seconds] [target...]     (default 60 seconds, every target)
# Crashes, leaks, time-outs and out-of-memory inputs go to fuzz/findings/<target>/, with each run's log.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/setup.sh
orvanel_packages+=(clang-14 libclang-rt-14-dev)
orvanel_install_missing

seconds=${1:-60}
[ $# -gt 0 ] && shift
if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for f in fuzz/*_fuzz.cpp; do
    n=$(basename "$f" .cpp)
    targets+=("${n%_fuzz}")
  done
fi
parallel=${FUZZ_PARALLEL:-8}

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANEL_FUZZ=ON \
  -DORVANEL_TESTS=OFF -DORVANEL_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_targets -j "$(orvanel_jobs)"

# A fresh folder of findings per target; what the fuzzer learns stays there, the committed seeds untouched.
run_target() {
  local t=$1
  local out=$PWD/fuzz/findings/$t
  rm -rf "$out" && mkdir -p "$out/corpus" "$out/tmp"
  local dict=()
  [ -f "fuzz/dict/$t.dict" ] && dict=(-dict="fuzz/dict/$t.dict")
  TMPDIR="$out/tmp" ASAN_OPTIONS=detect_leaks=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "build-fuzz/fuzz/${t}_fuzz" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=5 \
    -print_final_stats=1 -artifact_prefix="$out/" "${dict[@]}" "$out/corpus" "$PWD/fuzz/corpus/$t" \
    >"$out/log.txt" 2>&1 || true
  rm -rf "$out/tmp"
}

running=0
for t in "${targets[@]}"; do
  if [ ! -x "build-fuzz/fuzz/${t}_fuzz" ]; then
    echo "No fuzz target named $t" >&2
    exit 2
  fi
  run_target "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

# One line per target: executions, coverage, and what it found.
found=0
printf '%-22s %12s %8s %8s  %s\n' target executions cov ft findings
for t in "${targets[@]}"; do
  out=fuzz/findings/$t
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/log.txt" | tail -1 || true)
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$out/log.txt" | tail -1 || true)
  findings=$(find "$out" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' -o -name 'slow-unit-*' \) -printf '%f ' | sed 's/ $//')
  [ -n "$findings" ] && found=1
  printf '%-22s %12s %8s %8s  %s\n' "$t" "${execs:-?}" "$(echo "$cov" | awk '{print $2}')" \
    "$(echo "$cov" | awk '{print $4}')" "${findings:-none}"
done
exit $found
