#!/usr/bin/env bash
# Smoke test of the real program in a real X server: starts lindwell under
# xvfb-run, waits for the design window and its About box, takes a screenshot,
# dismisses the About box with Enter, takes another, checks that the grid
# and the menu bar are on it, and ends the program with File/Exit.
#   smoke_test.sh PATH/TO/lindwell OUTPUT_FOLDER
set -euo pipefail
bin=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.ppm "$out"/*.log

for tool in xvfb-run xwd convert xdotool python3; do
    if ! command -v "$tool" > /dev/null; then
        echo "smoke: $tool is missing (scripts/setup-deps.sh installs it)" >&2
        exit 1
    fi
done
if [ ! -f "$(dirname "$bin")/Lindwell.hlp" ]; then
    echo "smoke: the help file Lindwell.hlp is not next to $bin" >&2
    exit 1
fi

export SMOKE_BIN=$bin SMOKE_OUT=$out SMOKE_HERE=$here
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash "$here/smoke_session.sh"
