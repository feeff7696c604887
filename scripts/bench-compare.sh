#!/usr/bin/env bash
# Compares the benchmark figures of a commit (A) with those of the working
# tree (B), both built alike and run interleaved on this machine:
#
#   scripts/bench-compare.sh [-n ROUNDS] [-p PROGRAM]... REV
#
# REV is built in a git worktree of its own outside the checkout, the working
# tree in build-bench/; both Release, benchmarks on, tests off, the same
# compiler and the same CMAKE_FLAGS. Then each round runs every benchmark
# program of A, then the same program of B (A, B, A, B, ...), and the table
# shows each "bench:" figure's median over the rounds on both sides and B/A.
# A figure only one side prints shows as "missing" on the other.
#
#   -n ROUNDS    rounds of runs (default 5)
#   -p PROGRAM   run only this benchmark program (render_bench, ...); repeatable
#   JOBS         build jobs (default 3); CXX the compiler; CMAKE_FLAGS more flags
#   BENCH_COMPARE_CACHE  where REV's worktree and build are kept for reuse
#                        (default ${TMPDIR:-/tmp}/lindwell-bench-compare)
set -euo pipefail

rounds=5
programs=()
while getopts "n:p:h" opt; do
    case $opt in
    n) rounds=$OPTARG ;;
    p) programs+=("$OPTARG") ;;
    *)
        sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'
        exit 2
        ;;
    esac
done
shift $((OPTIND - 1))
[[ $# -eq 1 ]] || {
    echo "usage: $0 [-n ROUNDS] [-p PROGRAM]... REV" >&2
    exit 2
}
[[ $rounds =~ ^[1-9][0-9]*$ ]] || {
    echo "bench-compare: ROUNDS must be a positive number" >&2
    exit 2
}

checkout=$(git rev-parse --show-toplevel)
rev=$(git -C "$checkout" rev-parse --verify --quiet "$1^{commit}") || {
    echo "bench-compare: no commit $1" >&2
    exit 2
}
jobs=${JOBS:-3}
cxx=$(command -v "${CXX:-c++}")
cache=${BENCH_COMPARE_CACHE:-${TMPDIR:-/tmp}/lindwell-bench-compare}
# The benchmarks find the shared test pictures beside the source tree, so
# REV's tree sits in a folder that links them there too.
rev_root=$cache/${rev:0:12}
rev_src=$rev_root/src
mkdir -p "$rev_root"
if [[ -d $checkout/../shared && ! -e $rev_root/shared ]]; then
    ln -s "$(cd "$checkout/.." && pwd)/shared" "$rev_root/shared"
fi
if [[ ! -e $rev_src/.git ]]; then
    rm -rf "$rev_src"
    # --force: the folder may still be registered from a cache since removed.
    git -C "$checkout" worktree add --force --detach --quiet "$rev_src" "$rev"
fi

# build SRC BUILD: configures and builds SRC into BUILD (everything but the
# tests, which are off: some benchmarks run the program's other binaries).
build() {
    # shellcheck disable=SC2086 # CMAKE_FLAGS holds several flags
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLINDWELL_BENCH=ON \
        -DLINDWELL_TESTS=OFF -DCMAKE_CXX_COMPILER="$cxx" ${CMAKE_FLAGS:-} >/dev/null
    cmake --build "$2" -j "$jobs"
}
echo "== building A: ${rev:0:12} in $rev_src"
build "$rev_src" "$rev_root/build"
echo "== building B: the working tree of $checkout"
build "$checkout" "$checkout/build-bench"

side_dir=("$rev_root/build/bench" "$checkout/build-bench/bench")
side_name=(A B)
if [[ ${#programs[@]} -eq 0 ]]; then
    mapfile -t programs < <(
        for d in "${side_dir[@]}"; do
            find "$d" -maxdepth 1 -name '*_bench' -type f -perm -u+x -printf '%f\n'
        done | sort -u
    )
fi

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
results=$(mktemp)
trap 'rm -f "$results"' EXIT
# Lines "SIDE NAME VALUE UNIT", SIDE 0 for A and 1 for B.
for ((round = 1; round <= rounds; ++round)); do
    echo "== round $round of $rounds"
    for p in "${programs[@]}"; do
        for side in 0 1; do
            exe=${side_dir[$side]}/$p
            [[ -x $exe ]] || continue
            if ! out=$(cd "$(dirname "$exe")" && "$exe" 2>&1); then
                echo "bench-compare: $p of ${side_name[$side]} failed; its last lines:" >&2
                tail -n 5 <<<"$out" >&2
            fi
            awk -v side="$side" '$1 == "bench:" && NF >= 3 { print side, $2, $3, $4 }' \
                <<<"$out" >>"$results"
        done
    done
done

echo
echo "A = ${rev:0:12}, B = working tree; medians over $rounds rounds"
awk -v a="A ${rev:0:7}" '
    { v[$1, $2] = v[$1, $2] " " $3; unit[$2] = $4
      if (!($2 in seen)) { seen[$2] = 1; order[++n] = $2 } }
    function median(list,   x, k, i, j, t) {
        k = split(list, x, " ")
        for (i = 2; i <= k; ++i)
            for (j = i; j > 1 && x[j - 1] + 0 > x[j] + 0; --j) { t = x[j]; x[j] = x[j - 1]; x[j - 1] = t }
        return k % 2 ? x[(k + 1) / 2] : (x[k / 2] + x[k / 2 + 1]) / 2
    }
    END {
        printf "%-44s %14s %14s %8s\n", "figure", a, "B", "B/A"
        for (i = 1; i <= n; ++i) {
            name = order[i]
            ma = ((0, name) in v) ? median(v[0, name]) : ""
            mb = ((1, name) in v) ? median(v[1, name]) : ""
            ratio = (ma != "" && mb != "" && ma + 0 != 0) ? sprintf("%.3f", mb / ma) : "-"
            printf "%-44s %14s %14s %8s  %s\n", name, ma == "" ? "missing" : sprintf("%.4g", ma),
                mb == "" ? "missing" : sprintf("%.4g", mb), ratio, unit[name]
        }
    }' "$results"
