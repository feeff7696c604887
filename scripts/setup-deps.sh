#!/usr/bin/env bash
# Makes sure the Debian packages the build and the tests need are present.
# As root it installs what is missing; otherwise it prints the command to run.
# Runs without make: on a fresh system run it first (bash scripts/setup-deps.sh).
# --ci adds what only CI uses (lintian for the package check).
set -eu

packages=(
  cmake ninja-build g++ make pkg-config file
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins qt6-qpa-plugins
  libgl-dev fonts-liberation fonts-dejavu-core
  clang libclang-rt-14-dev clang-format
  xvfb xauth x11-apps imagemagick xdotool python3
  poppler-utils
  desktop-file-utils appstream shared-mime-info libglib2.0-bin groff-base dpkg-dev
)
if [ "${1:-}" = --ci ]; then
  packages+=(lintian)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Lindwell needs these Debian packages, which are not installed:" >&2
  echo "  ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
