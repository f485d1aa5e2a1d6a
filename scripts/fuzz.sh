#!/usr/bin/env bash
# Fuzzes whole compilations with AFL++, in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-fuzz/). Every input is one option byte
# and a source, compiled against the example flowsheet's record definitions.
#
# Usage: scripts/fuzz.sh [--executions N | --seconds S]
#   --executions N  stop after about N executions (CI's smoke: a few thousand)
#   --seconds S     stop after S seconds (a long run: an hour or more)
# Without either it runs until interrupted. It fails when the fuzzer found a
# crash or a hang; the inputs are left in build-fuzz/findings/default/.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=()
case "${1:-}" in
  --executions) limit=(-E "$2") ;;
  --seconds) limit=(-V "$2") ;;
  "") ;;
  *) echo "usage: scripts/fuzz.sh [--executions N | --seconds S]" >&2; exit 2 ;;
esac

bash scripts/ensure-build-tools.sh --fuzz

build_dir=build-fuzz
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEL_SANITIZE=ON -DZEL_WERROR=ON \
  -DBUILD_TESTING=OFF -DCMAKE_C_COMPILER=afl-clang-fast -DCMAKE_CXX_COMPILER=afl-clang-fast++ \
  >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target zelfuzz zelgen

seeds="$build_dir/seeds"
findings="$build_dir/findings"
rm -rf "$seeds" "$findings"
mkdir -p "$seeds"
# The seed corpus: the example flowsheet, the hand-written seeds of fuzz/,
# and generated programs, well-formed and broken. Each gets an option byte
# of its own, so that every combination of options is among the seeds.
generated="$build_dir/generated"
rm -rf "$generated"
mkdir -p "$generated"
"$build_dir/tools/zelgen/zelgen" --seed 1 --count 24 --output-dir "$generated"
"$build_dir/tools/zelgen/zelgen" --seed 1001 --count 24 --output-dir "$generated" --broken
option=0
for source in examples/*.zel fuzz/seeds/*.zel "$generated"/*.zel; do
  printf "\\x$(printf %02x "$option")" > "$seeds/$(basename "$source" .zel)-$option"
  cat "$source" >> "$seeds/$(basename "$source" .zel)-$option"
  option=$(( (option + 1) % 8 ))
done

# The fuzzer runs unattended: no screen, no core-dump or CPU settings of the
# machine to insist on, no CPU of its own to bind to. The sanitizers abort on
# their first report, so that the fuzzer sees it as a crash.
export AFL_NO_UI=1 AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_AFFINITY=1
export ASAN_OPTIONS=abort_on_error=1:symbolize=0:detect_leaks=0:allocator_may_return_null=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:symbolize=0
unset ZEL_SCRAMBLE_KEYS
# Each run compiles in a scratch directory of its own, made in memory, which
# is quicker than a disk, and in a folder of this fuzzing run's own: a run
# that the fuzzer kills leaves its directory behind, and the folder takes
# those with it at the end.
scratch_base=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  scratch_base=/dev/shm
fi
TMPDIR=$(mktemp -d "$scratch_base/zel-fuzz.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
# Generous, so that a slow machine under load reports no false hang; a real
# one never ends.
timeout_ms=5000

afl-fuzz -i "$seeds" -o "$findings" -x fuzz/zel.dict -t "$timeout_ms" "${limit[@]}" \
  -- "$build_dir/tools/zelfuzz" "$PWD/examples/RECDEF.qzr" @@

stats="$findings/default/fuzzer_stats"
executions=$(awk -F': *' '$1 ~ /^execs_done/ {print $2}' "$stats")
found() { find "$findings/default/$1" -type f ! -name README.txt | wc -l; }
crashes=$(found crashes)
hangs=$(found hangs)
echo "fuzz: $executions executions, $crashes crashes, $hangs hangs"
if [ "$crashes" -ne 0 ] || [ "$hangs" -ne 0 ]; then
  echo "fuzz: the inputs are in $findings/default/crashes and $findings/default/hangs;" >&2
  echo "replay one with: $build_dir/tools/zelfuzz examples/RECDEF.qzr INPUT (ZELFUZZ_VERBOSE=1 shows the output)" >&2
  exit 1
fi
