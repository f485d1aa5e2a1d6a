#!/usr/bin/env bash
# Measures the line coverage of the compiler's own code (src/) reached by the
# test suite: a build with gcov counters (in build-coverage/), all tests, and
# a summary per file and in all. The HTML report is left in
# build-coverage/coverage/index.html.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-build-tools.sh --coverage

build_dir=build-coverage
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DZEL_COVERAGE=ON >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
lcov --quiet --zerocounters --directory "$build_dir"
# A failing test still leaves its counters; the figures are shown, and the
# failure is the script's result.
tests_status=0
ctest --test-dir "$build_dir" --parallel "$(nproc)" --output-on-failure || tests_status=$?

all="$build_dir/coverage-all.info"
own="$build_dir/coverage.info"
lcov --quiet --capture --directory "$build_dir" --output-file "$all"
lcov --quiet --extract "$all" "$PWD/src/*" --output-file "$own"
lcov --list "$own"
genhtml --quiet --output-directory "$build_dir/coverage" "$own"
lcov --summary "$own"
exit "$tests_status"
