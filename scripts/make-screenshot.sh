#!/usr/bin/env bash
# Makes the picture of the program that the README and the AppStream metainfo
# show: builds the sample design (docs/sample/make_sample_design.cpp) into
# docs/sample/heart.tpz and lets lindwell-tool render draw it as the design
# window does, into docs/screenshot.png. Run after `make build`; commit both.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++20 -O1 -Isrc docs/sample/make_sample_design.cpp \
  "$build/src/liblw_model.a" "$build/src/liblw_palette.a" "$build/src/liblw_raster.a" \
  -o "$tmp/make_sample_design"
"$tmp/make_sample_design" docs/sample/heart.tpz
"$build/src/cli/lindwell-tool" render docs/sample/heart.tpz -o docs/screenshot.png \
  --zoom 3 --view 800x500
