#!/usr/bin/env bash
# Fails on a commit subject longer than 72 characters among the commits of a
# change: those reachable from REV (default HEAD) but not from the starting
# point named in .ci/commit-subjects-base, so that the history written before
# the rule is left alone and CI on a fresh clone checks only newer commits.
#     scripts/check-commit-subjects.sh [REV] [REPOSITORY]
set -euo pipefail
rev=${1:-HEAD}
repo=${2:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$repo"
export LC_ALL=C.UTF-8 # ${#subject} counts characters, not bytes
limit=72
base=$(grep -v '^#' .ci/commit-subjects-base | grep -m1 -E '^[0-9a-f]{7,40}$' || true)
if [[ -z $base ]]; then
    echo "check-commit-subjects: .ci/commit-subjects-base names no commit"
    exit 1
fi
if ! git cat-file -e "$base^{commit}" 2>/dev/null; then
    echo "check-commit-subjects: the starting point $base is not in this clone" \
        "(a shallow clone? fetch the full history)"
    exit 1
fi
checked=0
long=0
while IFS=$'\t' read -r hash subject; do
    checked=$((checked + 1))
    if ((${#subject} > limit)); then
        echo "$hash: ${#subject} characters (at most $limit): $subject"
        long=$((long + 1))
    fi
done < <(git log --format='%h%x09%s' "$base..$rev")
if ((long > 0)); then
    echo "check-commit-subjects: $long of $checked subjects too long"
    exit 1
fi
echo "check-commit-subjects: $checked subjects since ${base:0:12}, none longer than $limit"
