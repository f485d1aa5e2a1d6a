#!/usr/bin/env bash
# Builds the compiler and runs all its tests.
# Usage: scripts/test.sh [--sanitize | --release]
#   --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer, in build-sanitize/
#   --release   a Release build, as packagers make it, in build-release/
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

zel_build "${1:-}"
zel_install_test_packages "${1:-}"
ctest --test-dir "$(zel_build_dir "${1:-}")" --output-on-failure --parallel "$(nproc)"
