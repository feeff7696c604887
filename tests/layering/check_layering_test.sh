#!/usr/bin/env bash
# scripts/check-layering.py on copies of src/: the tree as it is passes, and
# each kind of broken edge fails with its own message: a window library on
# lindwell-tool's link line, a link line that differs from its row in
# src/README.md, and an include of a library the row does not link.
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# A fresh copy of the tree's src/ in $work/NAME, changed by the command given.
copy() {
    mkdir -p "$work/$1"
    cp -r "$root/src" "$work/$1/src"
}

# expect NAME STATUS TEXT: the check on copy NAME exits STATUS and says TEXT.
expect() {
    local out status=0
    out=$(python3 "$root/scripts/check-layering.py" "$work/$1" 2>&1) || status=$?
    if [[ $status -ne $2 ]] || ! grep -qF -- "$3" <<<"$out"; then
        echo "FAIL $1: status $status, wanted $2 and \"$3\":"
        echo "$out"
        fail=1
    fi
}

copy clean
expect clean 0 "every include and link line follows the table"

copy tool-window
sed -i 's/\(target_link_libraries(lindwell-tool PRIVATE\)/\1 lw_view/' "$work/tool-window/src/cli/CMakeLists.txt"
expect tool-window 1 "lindwell-tool links the window library lw_view"

copy tool-through
# Through another library: lw_print gains the Print Configuration dialog's library.
sed -i 's/\(lindwell_library(lw_print  *print \)/\1 lw_palette_ui/' "$work/tool-through/src/CMakeLists.txt"
expect tool-through 1 "lindwell-tool links the window library lw_palette_ui"

copy tool-platform-windows
# The platform's window part through a library the tool links: lw_images
# trades its non-window platform for the whole one, and Qt Widgets comes with it.
sed -i 's/\(lindwell_library(lw_images .*\) lw_platform_core/\1 lw_platform/' \
    "$work/tool-platform-windows/src/CMakeLists.txt"
expect tool-platform-windows 1 "lindwell-tool links the window library lw_platform"
expect tool-platform-windows 1 "lindwell-tool links the window library Qt6::Widgets"

copy row-differs
sed -i 's/\(lindwell_library(lw_editing [^)]*\) lw_palette/\1/' "$work/row-differs/src/CMakeLists.txt"
expect row-differs 1 "lw_editing does not link lw_palette, which its row in src/README.md names"

copy include-up
echo '#include "view/design_window.h"' >>"$work/include-up/src/model/design.cpp"
expect include-up 1 "lw_model includes \"view/design_window.h\" of lw_view"

exit $fail
