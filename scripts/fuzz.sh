#!/usr/bin/env bash
# Fuzzes with AFL++, in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-fuzz/), three harnesses in turn:
#   compilations  whole compilations: every input is one option byte and a
#                 source, compiled against the example flowsheet's record
#                 definitions (tools/zelfuzz/main.cpp);
#   catalogue     the record-definition reader alone: every input is the text
#                 of a RECDEF.qzr (tools/zelfuzz/catalogue.cpp);
#   server        the language server's input: every input is a byte stream a
#                 client could send (tools/zel-lsp/fuzz_messages.cpp), answered
#                 without ever starting a compiler.
#
# Usage: scripts/fuzz.sh [--executions N | --seconds S] [--jobs J] [--only HARNESS]
#   --executions N  stop after about N executions per fuzzer (CI's smoke: a few thousand)
#   --seconds S     stop after S seconds per harness (a long run: an hour or more)
#   --jobs J        J fuzzers side by side on each harness (default 1)
#   --only HARNESS  fuzz only that harness: compilations, catalogue or server
# Without a limit it runs until interrupted. It fails when a fuzzer found a
# crash or a hang; the inputs are left in build-fuzz/findings/ (compilations),
# build-fuzz/catalogue-findings/ (catalogue) and build-fuzz/lsp-findings/
# (server), one folder per fuzzer
# (default/ for a single one, main/ and secondary-K/ for several).
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: scripts/fuzz.sh [--executions N | --seconds S] [--jobs J] [--only compilations|catalogue|server]" >&2
  exit 2
}
limit=()
jobs=1
harnesses=(compilations catalogue server)
while [ $# -gt 0 ]; do
  [ $# -ge 2 ] || usage
  case "$1" in
    --executions) limit=(-E "$2") ;;
    --seconds) limit=(-V "$2") ;;
    --jobs) jobs=$2 ;;
    --only)
      case "$2" in compilations | catalogue | server) harnesses=("$2") ;; *) usage ;; esac ;;
    *) usage ;;
  esac
  shift 2
done
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || usage

bash scripts/ensure-build-tools.sh --fuzz

build_dir=build-fuzz
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEL_SANITIZE=ON -DZEL_WERROR=ON \
  -DBUILD_TESTING=OFF -DCMAKE_C_COMPILER=afl-clang-fast -DCMAKE_CXX_COMPILER=afl-clang-fast++ \
  -DZEL_LSP_FUZZ=ON >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target zelfuzz zelfuzz-catalogue zelgen \
  zel-lsp-fuzz

# The seed corpus of compilations: the example flowsheet, the hand-written
# seeds of fuzz/seeds/, and generated programs, well-formed and broken. Each
# gets an option byte of its own, so that every combination of options is
# among the seeds.
compilation_seeds() {
  local seeds=$1 generated="$build_dir/generated" option=0
  rm -rf "$generated"
  mkdir -p "$generated"
  "$build_dir/tools/zelgen/zelgen" --seed 1 --count 24 --output-dir "$generated"
  "$build_dir/tools/zelgen/zelgen" --seed 1001 --count 24 --output-dir "$generated" --broken
  for source in examples/*.zel fuzz/seeds/*.zel "$generated"/*.zel; do
    printf "\\x$(printf %02x "$option")" > "$seeds/$(basename "$source" .zel)-$option"
    cat "$source" >> "$seeds/$(basename "$source" .zel)-$option"
    option=$(( (option + 1) % 8 ))
  done
}

# The seed corpus of the catalogue: the example flowsheet's definitions, as
# they are and with the line ends and the byte-order mark that the reader
# refuses or accepts, zelgen's catalogue, and the hand-written seeds of
# fuzz/catalogue-seeds/.
catalogue_seeds() {
  local seeds=$1
  cp examples/RECDEF.qzr "$seeds/example.qzr"
  sed 's/$/\r/' examples/RECDEF.qzr > "$seeds/example-crlf.qzr"
  tr '\n' '\r' < examples/RECDEF.qzr > "$seeds/example-cr.qzr"
  { printf '\xef\xbb\xbf'; cat examples/RECDEF.qzr; } > "$seeds/example-bom.qzr"
  "$build_dir/tools/zelgen/zelgen" --record-definitions > "$seeds/zelgen.qzr"
  cp fuzz/catalogue-seeds/*.qzr "$seeds/"
}

# The fuzzers run unattended: no screen, no core-dump or CPU settings of the
# machine to insist on, no CPU of their own to bind to. The sanitizers abort
# on their first report, so that the fuzzer sees it as a crash.
export AFL_NO_UI=1 AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_AFFINITY=1
export ASAN_OPTIONS=abort_on_error=1:symbolize=0:detect_leaks=0:allocator_may_return_null=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:symbolize=0
unset ZEL_SCRAMBLE_KEYS
# Each compilation runs in a scratch directory of its own, made in memory,
# which is quicker than a disk, and in a folder of this fuzzing run's own: a
# run that the fuzzer kills leaves its directory behind, and the folder takes
# those with it at the end.
scratch_base=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  scratch_base=/dev/shm
fi
TMPDIR=$(mktemp -d "$scratch_base/zel-fuzz.XXXXXX")
export TMPDIR
fuzzers=()
stop_fuzzers() {
  local pid
  for pid in "${fuzzers[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
}
trap 'stop_fuzzers; rm -rf "$TMPDIR"' EXIT

# Runs $jobs fuzzers on one harness until the limit and sums up what they
# found: fuzz NAME SEEDS FINDINGS TIMEOUT_MS DICTIONARY -- HARNESS...
# A single fuzzer prints its progress; several write it to FINDINGS/NAME.log.
# Sets found to 1 when they found a crash or a hang.
fuzz() {
  local name=$1 seeds=$2 findings=$3 timeout_ms=$4 dictionary=$5
  shift 6
  rm -rf "$findings"
  fuzzers=()
  if [ "$jobs" -eq 1 ]; then
    afl-fuzz -i "$seeds" -o "$findings" -x "$dictionary" -t "$timeout_ms" "${limit[@]}" -- "$@"
  else
    mkdir -p "$findings"
    local job role
    for ((job = 0; job < jobs; job++)); do
      if [ "$job" -eq 0 ]; then role=(-M main); else role=(-S "secondary-$job"); fi
      afl-fuzz -i "$seeds" -o "$findings" "${role[@]}" -x "$dictionary" -t "$timeout_ms" \
        "${limit[@]}" -- "$@" > "$findings/${role[1]}.log" 2>&1 &
      fuzzers+=("$!")
    done
    local pid status=0
    for pid in "${fuzzers[@]}"; do
      wait "$pid" || status=1
    done
    fuzzers=()
    if [ "$status" -ne 0 ]; then
      echo "fuzz: $name: a fuzzer failed to run; see $findings/*.log" >&2
      exit 1
    fi
  fi
  local executions=0 corpus=0 crashes=0 hangs=0 stats
  found=0
  for stats in "$findings"/*/fuzzer_stats; do
    executions=$((executions + $(awk -F': *' '$1 ~ /^execs_done/ {print $2}' "$stats")))
    corpus=$((corpus + $(awk -F': *' '$1 ~ /^corpus_count/ {print $2}' "$stats")))
  done
  crashes=$(find "$findings"/*/crashes -type f ! -name README.txt | wc -l)
  hangs=$(find "$findings"/*/hangs -type f ! -name README.txt | wc -l)
  echo "fuzz: $name: $jobs fuzzer(s), $executions executions, corpus of $corpus inputs" \
    "(summed over the fuzzers), $crashes crashes, $hangs hangs"
  if [ "$crashes" -ne 0 ] || [ "$hangs" -ne 0 ]; then
    echo "fuzz: $name: the inputs are in $findings/*/crashes and $findings/*/hangs" >&2
    found=1
  fi
}

failed=0

for harness in "${harnesses[@]}"; do
  seeds="$build_dir/$harness-seeds"
  rm -rf "$seeds"
  mkdir -p "$seeds"
  if [ "$harness" = compilations ]; then
    compilation_seeds "$seeds"
    # Generous, so that a slow machine under load reports no false hang; a
    # real one never ends.
    fuzz compilations "$seeds" "$build_dir/findings" 5000 fuzz/zel.dict -- \
      "$build_dir/tools/zelfuzz" "$PWD/examples/RECDEF.qzr" @@
    [ "$found" -eq 0 ] || echo "replay one with: $build_dir/tools/zelfuzz examples/RECDEF.qzr INPUT" \
      "(ZELFUZZ_VERBOSE=1 shows the output)" >&2
  elif [ "$harness" = server ]; then
    cp fuzz/lsp-seeds/* "$seeds/"
    # Each run reads one stream and answers it in well under a millisecond.
    fuzz server "$seeds" "$build_dir/lsp-findings" 5000 fuzz/lsp.dict -- \
      "$build_dir/tools/lsp/zel-lsp-fuzz"
    [ "$found" -eq 0 ] || echo "replay one with: $build_dir/tools/lsp/zel-lsp-fuzz INPUT" >&2
  else
    catalogue_seeds "$seeds"
    # The reader takes milliseconds for the largest input the fuzzer writes
    # (1 MB); a reading that grows faster than its input passes the limit.
    fuzz catalogue "$seeds" "$build_dir/catalogue-findings" 2000 fuzz/recdef.dict -- \
      "$build_dir/tools/zelfuzz-catalogue"
    [ "$found" -eq 0 ] || echo "replay with: $build_dir/tools/zelfuzz-catalogue INPUT..." >&2
  fi
  failed=$((failed | found))
done
exit "$failed"
