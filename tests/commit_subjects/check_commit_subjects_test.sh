#!/usr/bin/env bash
# scripts/check-commit-subjects.sh in a scratch repository: a long subject
# before the recorded starting point is left alone, one after it fails, a
# subject of exactly 72 characters (multi-byte letters counted as one) passes,
# and a starting point missing from the clone fails with its reason.
set -euo pipefail
script=$1/scripts/check-commit-subjects.sh
repo=$(mktemp -d)
trap 'rm -rf "$repo"' EXIT
fail=0
git() { command git -C "$repo" -c user.name=Test -c user.email=test@example.invalid "$@"; }
commit() { git commit -q --allow-empty -m "$1"; }

# expect STATUS TEXT
expect() {
    local out status=0
    out=$(bash "$script" HEAD "$repo" 2>&1) || status=$?
    if [[ $status -ne $1 ]] || ! grep -qF -- "$2" <<<"$out"; then
        echo "FAIL: status $status, wanted $1 and \"$2\":"
        echo "$out"
        fail=1
    fi
}

git init -q
mkdir -p "$repo/.ci"
commit "Old history: a subject that is far longer than the seventy-two characters allowed now"
printf '# start\n%s\n' "$(git rev-parse HEAD)" >"$repo/.ci/commit-subjects-base"
commit "$(printf 'x%.0s' {1..72})"
commit "Grüße: $(printf 'é%.0s' {1..65})" # 72 characters, more bytes
expect 0 "2 subjects since"

commit "$(printf 'y%.0s' {1..73})"
expect 1 "73 characters (at most 72)"

printf '%s\n' 0123456789abcdef0123456789abcdef01234567 >"$repo/.ci/commit-subjects-base"
expect 1 "is not in this clone"

exit $fail
