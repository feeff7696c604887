#!/usr/bin/env bash
# Fails when a CTest name is not stable and readable: a parameterised case
# named by its index (".../3") instead of a name generator's name, or a name
# that carries a printed parameter's bytes. Needs a built tree.
#   scripts/check-test-names.sh [BUILD_FOLDER]
set -euo pipefail
build=${1:-build}
names=$(cd "$build" && ctest -N | sed -n 's/^ *Test *#[0-9]*: //p')
[ -n "$names" ] || { echo "check-test-names: no tests in $build" >&2; exit 1; }
bad=$(grep -E '/[0-9]+$|byte object' <<< "$names" || true)
if [ -n "$bad" ]; then
    echo "check-test-names: give these table cases a name generator:" >&2
    echo "$bad" >&2
    exit 1
fi
echo "check-test-names: $(wc -l <<< "$names") test names, each named"
