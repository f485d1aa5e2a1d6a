#!/usr/bin/env bash
# Runs the tests that the superuser must skip (it reads and writes every
# file, so a refused read or write cannot be shown) once more as an
# unprivileged user, so that a CI that runs as root still sees them fail.
# As any other user it does nothing: the suite has run them already.
#
#   bash scripts/run-unprivileged-tests.sh [BUILD_DIR]   # default build/
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}

if [ "$(id -u)" -ne 0 ]; then
  echo "run-unprivileged-tests: not the superuser; the suite ran these tests already"
  exit 0
fi
user=nobody
uid=$(id -u "$user")
gid=$(id -g "$user")

# Each test binary and the tests in it that skip as the superuser.
tests=(
  "tests/driver/driver_e2e_tests SourceFilesTest.AnUnreadableSourceIsRefusedWithItsErrorText"
  "tests/output/output_procedure_file_tests ProcedureFileTest.ADirectoryThatRefusesNewFilesIsAFatalErrorAndTheEarlierFileStays"
)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 1777 "$scratch"
for entry in "${tests[@]}"; do
  read -r binary filter <<<"$entry"
  output=$(TMPDIR=$scratch setpriv --reuid="$uid" --regid="$gid" --clear-groups -- \
             "$build_dir/$binary" --gtest_filter="$filter" 2>&1) ||
    { echo "$output"; echo "run-unprivileged-tests: $filter failed as $user" >&2; exit 1; }
  # A test that still skips, or a name that matches no test, shows nothing:
  # the one test must have run and passed.
  if grep -q '\[  SKIPPED \]' <<<"$output" || ! grep -q '\[  PASSED  \] 1 test\.' <<<"$output"; then
    echo "$output"
    echo "run-unprivileged-tests: $filter did not run as $user" >&2
    exit 1
  fi
  echo "run-unprivileged-tests: $filter passed as $user"
done
