#!/usr/bin/env bash
# Compiles one corpus with two zel binaries and checks that they behave the
# same byte for byte: standard output, standard error, exit code and every
# file each run leaves in its folder (.log, .lis, .tbl, the workspace).
# A change that is meant to make the compiler faster must report no
# difference against a build of the compiler as it was before.
#
# Usage: bench/compare-outputs.sh ZEL_A ZEL_B [--zelgen PATH] [--programs N] [--keep DIR]
#                                 [--b-options WORDS] [--every-difference]
#   --zelgen PATH  the program generator (default: zelgen/zelgen beside ZEL_A)
#   --programs N   generated programs of each kind, well-formed and broken (default 150)
#   --keep DIR     work in DIR and leave it there (default: a temporary folder, removed)
#   --b-options WORDS  put these words before the arguments of every run of ZEL_B
#                  (such as --diagnostics-format=json); its standard error, where
#                  such options write, is then not compared
#   --every-difference  go on after a difference and list every case that differs
# Exits 0 when every run agrees, 1 at the first difference (or after listing
# them all), which it prints.
set -euo pipefail
cd "$(dirname "$0")/.."
repository=$(pwd)

usage() {
    sed -n 's/^# \{0,1\}//; 8,18p' "$0" >&2
    exit 2
}

[ $# -ge 2 ] || usage
zel_a=$(realpath "$1")
zel_b=$(realpath "$2")
shift 2
zelgen="$(dirname "$zel_a")/zelgen/zelgen"
programs=150
keep=""
b_options=""
every_difference=0
while [ $# -gt 0 ]; do
    case "$1" in
        --zelgen) zelgen=$(realpath "$2"); shift 2 ;;
        --programs) programs=$2; shift 2 ;;
        --keep) keep=$2; shift 2 ;;
        --b-options) b_options=$2; shift 2 ;;
        --every-difference) every_difference=1; shift ;;
        *) usage ;;
    esac
done
for binary in "$zel_a" "$zel_b" "$zelgen"; do
    [ -x "$binary" ] || { echo "compare: no program at $binary" >&2; exit 2; }
done

if [ -n "$keep" ]; then
    rm -rf "$keep"
    mkdir -p "$keep"
    work=$(realpath "$keep")
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
corpus="$work/corpus"   # one folder per case: its inputs and a file "arguments"
runs="$work/runs"
mkdir -p "$corpus" "$runs"

# Several procedures per generated program, so that state carried from one
# procedure to the next is compared too.
readonly PROCEDURES_PER_GENERATED_PROGRAM=3
readonly GENERATED_OPTION_SETS=("" "-d" "-n@" "-ne")
readonly PARALLEL_RUNS=$(nproc)

# ---------------------------------------------------------------- the corpus

# new_case NAME ARGUMENTS... : makes a case folder and prints its path.
new_case() {
    local folder="$corpus/$1"
    shift
    mkdir -p "$folder"
    printf '%s\n' "$@" >"$folder/arguments"
    echo "$folder"
}

add_examples() {
    local options source folder
    for options in "" "-d"; do
        for source in examples/*.zel; do
            folder=$(new_case "example-$(basename "$source" .zel)${options}" $options "$(basename "$source")")
            cp examples/RECDEF.qzr "$source" "$folder/"
        done
        folder=$(new_case "examples-all${options}" $options -a)
        cp examples/RECDEF.qzr examples/*.zel "$folder/"
    done
}

# The benchmark's own sources, written by bench.py: a small one, its main
# shape, a full symbol table, and one name more than the table holds (a
# Fatal error in the middle of a large log and listing).
add_bench_sources() {
    local shape label procedures statements extra
    for shape in "small 2 8 0" "main 10 1000 0" "full 2 1000 1990" "overflow 2 200 1991"; do
        read -r label procedures statements extra <<<"$shape"
        python3 - "$corpus/bench-$label" "$procedures" "$statements" "$extra" <<'PYTHON'
import sys
from pathlib import Path
sys.path.insert(0, "bench")
import bench
folder, procedures, statements, extra = sys.argv[1], *map(int, sys.argv[2:])
bench.write_workload(bench.Workload("compare", Path(folder), procedures, statements, extra, False))
PYTHON
        printf '%s\n' bench.zel >"$corpus/bench-$label/arguments"
        cp -r "$corpus/bench-$label" "$corpus/bench-$label-d"
        printf '%s\n' -d bench.zel >"$corpus/bench-$label-d/arguments"
    done
}

add_generated_programs() {
    local catalogue="$work/generated-recdef.qzr" kind seed source options index folder
    "$zelgen" --record-definitions >"$catalogue"
    for kind in well-formed broken; do
        local flags=()
        [ "$kind" = broken ] && flags=(--broken)
        mkdir -p "$work/generated-$kind"
        "$zelgen" --seed 1 --count "$programs" --output-dir "$work/generated-$kind" \
            --procedures "$PROCEDURES_PER_GENERATED_PROGRAM" "${flags[@]}"
        for source in "$work/generated-$kind"/*.zel; do
            seed=$(basename "$source" .zel)
            for index in "${!GENERATED_OPTION_SETS[@]}"; do
                options=${GENERATED_OPTION_SETS[$index]}
                folder=$(new_case "$kind-$seed-options$index" $options "$(basename "$source")")
                cp "$catalogue" "$folder/RECDEF.qzr"
                cp "$source" "$folder/"
            done
        done
    done
}

add_fuzz_seeds() {
    local catalogue_name catalogue source options index folder
    for catalogue_name in examples generated; do
        catalogue=examples/RECDEF.qzr
        [ "$catalogue_name" = generated ] && catalogue="$work/generated-recdef.qzr"
        for source in fuzz/seeds/*.zel; do
            for index in "${!GENERATED_OPTION_SETS[@]}"; do
                options=${GENERATED_OPTION_SETS[$index]}
                folder=$(new_case "seed-$(basename "$source" .zel)-$catalogue_name-options$index" \
                    $options "$(basename "$source")")
                cp "$catalogue" "$folder/RECDEF.qzr"
                cp "$source" "$folder/"
            done
        done
    done
}

# --------------------------------------------------------------- the runs

# run_case BINARY CASE_FOLDER RESULT_FOLDER [EXTRA_WORDS]: the run's folder gets
# the case's inputs; stdout, stderr and the exit code go into files beside what
# it writes. With extra words (put before the case's arguments) the standard
# error is kept apart, out of the comparison.
run_case() {
    local binary=$1 case_folder=$2 result=$3 extra=() arguments=()
    [ -n "${4:-}" ] && read -r -a extra <<<"$4"
    rm -rf "$result"
    mkdir -p "$result/files"
    cp -r "$case_folder"/. "$result/files/"
    rm "$result/files/arguments"
    mapfile -t arguments <"$case_folder/arguments"
    [ "${arguments[0]:-}" = "" ] && arguments=("${arguments[@]:1}")
    local code=0 stderr_file="$result/stderr"
    [ ${#extra[@]} -gt 0 ] && stderr_file="$result.stderr"
    (cd "$result/files" && env -u ZEL_SCRAMBLE_KEYS "$binary" "${extra[@]}" "${arguments[@]}" \
        </dev/null >"$result/stdout" 2>"$stderr_file") || code=$?
    echo "$code" >"$result/exit-code"
}
export -f run_case

# The first file that differs, and the first differing line in it.
first_difference() {
    local name=$1 left="$runs/a/$1" right="$runs/b/$1" report excluded=()
    [ -n "$b_options" ] && excluded=(--exclude=stderr)
    report=$(diff -rq "${excluded[@]}" "$left" "$right" 2>&1 | head -n 1) || true
    [ -z "$report" ] && return 0
    echo "compare: DIFFERENCE in case $name ($(tr '\n' ' ' <"$corpus/$name/arguments"))"
    echo "  $report"
    local file
    file=$(echo "$report" | sed -n 's/^Files \(.*\) and .* differ$/\1/p')
    if [ -n "$file" ]; then
        local other="$right${file#"$left"}"
        cmp "$file" "$other" | head -n 1 | sed 's/^/  /' || true
        diff "$file" "$other" 2>/dev/null | head -n 6 | sed 's/^/  /' || true
    fi
    return 1
}

echo "compare: building the corpus in $work"
add_examples
add_bench_sources
add_generated_programs
add_fuzz_seeds
case_count=$(find "$corpus" -mindepth 1 -maxdepth 1 -type d | wc -l)
echo "compare: $case_count cases; running $zel_a and $zel_b"

for side in a b; do
    binary=$zel_a
    extra=""
    [ "$side" = b ] && binary=$zel_b && extra=$b_options
    find "$corpus" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort |
        xargs -P "$PARALLEL_RUNS" -I{} bash -c 'run_case "$0" "$1/{}" "$2/{}" "$3"' \
            "$binary" "$corpus" "$runs/$side" "$extra"
done

compared=0
differing=0
for folder in "$corpus"/*/; do
    name=$(basename "$folder")
    if ! first_difference "$name"; then
        if [ "$every_difference" -eq 0 ]; then
            echo "compare: FAILED after $compared identical cases"
            exit 1
        fi
        differing=$((differing + 1))
    fi
    compared=$((compared + 1))
done
cd "$repository"
compared_outputs="stdout, stderr, exit code, every file written"
[ -n "$b_options" ] && compared_outputs="stdout, exit code, every file written; $zel_b run with $b_options"
if [ "$differing" -gt 0 ]; then
    echo "compare: FAILED: $differing of $compared cases differ ($compared_outputs)"
    exit 1
fi
echo "compare: no difference in $compared cases ($compared_outputs)"
