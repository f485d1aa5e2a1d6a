#!/bin/sh
# Runs an editor test once its packages are installed; without them it says
# so and ends with the skip code, since a test never fetches anything.
# Usage: run_with_packages.sh PACKAGES_DIR SKIP_CODE COMMAND...
packages=$1
skip_code=$2
shift 2
if [ ! -f "$packages/node_modules/.zel-installed" ]; then
  echo "skipped: the editor test packages are not installed in $packages"
  echo "(scripts/test.sh installs them, or: cmake -DNPM=npm -DPACKAGES_DIR=$packages -P tests/editors/install_packages.cmake)"
  exit "$skip_code"
fi
exec "$@"
