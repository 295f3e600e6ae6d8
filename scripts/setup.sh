#!/usr/bin/env bash
# Installs what building, playing and testing need on Debian, when it is missing. Sourced by play.sh and test.sh.
set -euo pipefail

orvanel_packages=(g++ cmake pkg-config libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core libgtest-dev
                  libbenchmark-dev)

orvanel_install_missing() {
  local missing=()
  local p
  for p in "${orvanel_packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local run=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      run=(sudo)
    else
      echo "Not root and no sudo: run this as root, then try again:" >&2
      echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
      exit 1
    fi
  fi
  "${run[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${run[@]}" apt-get install -y "${missing[@]}"
}

orvanel_jobs() { nproc 2>/dev/null || echo 4; }
