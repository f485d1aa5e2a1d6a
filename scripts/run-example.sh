#!/usr/bin/env bash
# Builds the compiler (with only the tools it needs) and compiles the bundled example flowsheet in a fresh
# copy of examples/ (build/example-run), then lists what it wrote and shows
# what one compiled file holds.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

zel_build_programs
run_dir="$(zel_build_dir)/example-run"
rm -rf "$run_dir"
mkdir -p "$run_dir"
cp examples/RECDEF.qzr examples/*.zel "$run_dir"/

cd "$run_dir"
echo "== zel -a in $run_dir"
status=0
../tools/zel -a || status=$?
echo
echo "== zel ended with exit code $status; the folder now holds:"
ls -1
if [ -f chemistry.tbl ]; then
  echo
  echo "== zeldump chemistry.tbl (the compiled CHEMISTRY reactions procedure)"
  ../tools/zeldump/zeldump chemistry.tbl
fi
exit "$status"
