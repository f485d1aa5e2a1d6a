#!/usr/bin/env bash
# Benchmarks the compiler against the Lua compiler's syntax check (luac5.4 -p)
# on generated sources of the same shape, and shows how its time per statement
# scales with the number of procedures and of declared symbols.
# Usage: bench/run.sh [--smoke] [--runs N] [--json FILE] [--work DIR] [--profile]
#   --smoke     a tiny run that only checks that both compilers accept their inputs
#   --runs N    timed runs of each compiler per measurement (default 7)
#   --json FILE also write every measurement to FILE
#   --work DIR  the scratch folder for the generated sources (default build-bench)
#   --profile   also count instructions with valgrind's callgrind (exact, load-free)
# ZEL=path/to/zel uses that binary and skips the build of build/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

bash scripts/ensure-build-tools.sh --bench
if [ -z "${ZEL:-}" ]; then
  # The build's own output would bury the table; it is shown only when it fails.
  build_log=$(mktemp)
  if ! zel_build >"$build_log" 2>&1; then
    cat "$build_log" >&2
    rm -f "$build_log"
    echo "bench: the build of $(zel_build_dir) failed" >&2
    exit 1
  fi
  rm -f "$build_log"
  ZEL="$(zel_build_dir)/tools/zel"
fi
exec python3 bench/bench.py --zel "$ZEL" "$@"
