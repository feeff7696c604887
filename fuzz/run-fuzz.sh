#!/usr/bin/env bash
# Usage: run-fuzz.sh BINARY SECONDS [TARGET]
# Replays every file in the target's regressions folder, then fuzzes for
# SECONDS over its committed seeds and the regressions, keeping new inputs in
# a work folder (not committed). A crash is written to the regressions folder
# as crash-*; fix it and commit the file, so that the unit tests replay it too.
# TARGET design_file (the default) uses fuzz/corpus, fuzz/regressions and
# design_file.dict; any other TARGET uses fuzz/TARGET-corpus,
# fuzz/TARGET-regressions and TARGET.dict.
set -euo pipefail
binary=${1:?usage: run-fuzz.sh BINARY SECONDS}
seconds=${2:?usage: run-fuzz.sh BINARY SECONDS}
target=${3:-design_file}
here=$(cd "$(dirname "$0")" && pwd)
if [ "$target" = design_file ]; then
  corpus="$here/corpus" regressions_dir="$here/regressions" work="$here/corpus-work"
else
  corpus="$here/$target-corpus" regressions_dir="$here/$target-regressions"
  work="$here/$target-corpus-work"
fi
mkdir -p "$work" "$regressions_dir"

shopt -s nullglob
regressions=("$regressions_dir"/*)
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
  -dict="$here/$target.dict" \
  -artifact_prefix="$regressions_dir/" \
  -print_final_stats=1 \
  "$work" "$corpus" "$regressions_dir"
