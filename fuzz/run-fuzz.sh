#!/usr/bin/env bash
# Usage: run-fuzz.sh BINARY SECONDS
# Replays every file in fuzz/regressions, then fuzzes for SECONDS over the
# committed seeds (fuzz/corpus) and the regressions, keeping new inputs in
# fuzz/corpus-work (not committed). A crash is written to fuzz/regressions/
# as crash-*; fix it and commit the file, so that the unit tests replay it too.
set -euo pipefail
binary=${1:?usage: run-fuzz.sh BINARY SECONDS}
seconds=${2:?usage: run-fuzz.sh BINARY SECONDS}
here=$(cd "$(dirname "$0")" && pwd)
work="$here/corpus-work"
mkdir -p "$work" "$here/regressions"

shopt -s nullglob
regressions=("$here"/regressions/*)
if [ ${#regressions[@]} -gt 0 ]; then
  echo "== replaying ${#regressions[@]} regression inputs"
  "$binary" -runs=1 "${regressions[@]}"
fi

echo "== fuzzing for $seconds seconds"
"$binary" \
  -max_total_time="$seconds" \
  -timeout=20 \
  -rss_limit_mb=3072 \
  -max_len=400000 \
  -dict="$here/design_file.dict" \
  -artifact_prefix="$here/regressions/" \
  -print_final_stats=1 \
  "$work" "$here/corpus" "$here/regressions"
