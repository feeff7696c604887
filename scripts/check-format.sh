#!/usr/bin/env bash
# Fails when clang-format (the repository's .clang-format) would change any C++
# file under src, tests, bench or fuzz; it rewrites nothing. Lists the files.
#   scripts/check-format.sh [CLANG_FORMAT]
set -euo pipefail
cd "$(dirname "$0")/.."
format=${1:-${CLANG_FORMAT:-clang-format}}
if ! command -v "$format" > /dev/null; then
    echo "check-format: $format is missing (scripts/setup-deps.sh installs it)" >&2
    exit 1
fi
mapfile -t files < <(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
bad=()
for f in "${files[@]}"; do
    "$format" --dry-run -Werror "$f" > /dev/null 2>&1 || bad+=("$f")
done
if [ "${#bad[@]}" -ne 0 ]; then
    printf 'check-format: not formatted: %s\n' "${bad[@]}" >&2
    echo "check-format: ${#bad[@]} of ${#files[@]} files differ; clang-format -i them" >&2
    exit 1
fi
echo "check-format: ${#files[@]} files formatted"
