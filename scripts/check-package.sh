#!/usr/bin/env bash
# lintian over the Debian package that `make package` left in BUILD (default
# build): fails on any error or warning. CI runs it after `make package`.
set -euo pipefail
build=${1:-build}
command -v lintian > /dev/null || {
    echo "lintian is missing: bash scripts/setup-deps.sh --ci installs it" >&2
    exit 1
}
deb=$(ls -t "$build"/lindwell_*.deb 2> /dev/null | head -n 1)
[ -n "$deb" ] || { echo "no package in $build: run make package BUILD=$build" >&2; exit 1; }
lintian --fail-on error,warning "$deb"
echo "lintian: $deb passes"
