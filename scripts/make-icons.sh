#!/usr/bin/env bash
# Makes the PNG sizes of the program icon from its SVG (data/icons). Run after
# changing the SVG and commit the PNGs: the build needs no SVG renderer.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" org.lindwell.Lindwell.svg \
    -o "hicolor/${size}x${size}/apps/org.lindwell.Lindwell.png"
done
