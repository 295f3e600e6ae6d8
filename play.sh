#!/usr/bin/env bash
# Installs what is missing, builds in Release, refreshes the sample scenario in a working folder and starts it.
set -euo pipefail
cd "$(dirname "$0")"
src=$(pwd)
. scripts/setup.sh
orvanel_install_missing

cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DORVANEL_TESTS=OFF -DORVANEL_BENCH=OFF >/dev/null
cmake --build build-release -j "$(orvanel_jobs)"

# The working folder lives outside the source tree; its saves survive every refresh.
work=${ORVANEL_WORK:-${XDG_DATA_HOME:-$HOME/.local/share}/orvanel}
mkdir -p "$work/save"
for set in game/DATA*; do
  [ -d "$set" ] || continue
  rm -rf "$work/$(basename "$set")"
  cp -r "$set" "$work/"
done
echo "Working folder: $work"
cd "$work"
exec "$src/build-release/orvanel" "$@"
