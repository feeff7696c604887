#!/usr/bin/env bash
# Makes the pictures of the work that the README (and the AppStream metainfo)
# show: builds the sample design (docs/sample/make_sample_design.cpp) into
# docs/sample/heart.tpz, lets lindwell-tool render draw it as the design window
# does, into docs/screenshot.png, and lindwell-tool chart print it, the first
# chart sheet of which (the sheet after the cover) pdftoppm (poppler-utils)
# turns into docs/chart.png. Run after `make build`; commit all three.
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
"$build/src/cli/lindwell-tool" chart docs/sample/heart.tpz -o "$tmp/chart.pdf"
pdftoppm -png -r 72 -f 2 -l 2 -singlefile "$tmp/chart.pdf" docs/chart
