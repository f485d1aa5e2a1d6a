#!/usr/bin/env bash
# Drives zel-lsp from Neovim, run headless, on the README's pump check and
# an IF left open, and compares what Neovim shows with the expected text.
# Usage: neovim_test.sh ZEL_LSP EXAMPLES_DIR TEST_DIR
# Exits 77 (skipped) when Neovim is not installed.
set -euo pipefail
zel_lsp=$1 examples=$2 here=$3

if ! command -v nvim >/dev/null 2>&1; then
  echo "skipped: nvim is not installed (scripts/ensure-build-tools.sh installs neovim)"
  exit 77
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zel-nvim-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp "$examples/RECDEF.qzr" "$here/pumpcheck.zel" "$here/openif.zel" "$scratch/"
# Neovim's own state, its LSP log included, stays in the scratch folder.
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/config XDG_CACHE_HOME=$scratch/home/cache
export XDG_STATE_HOME=$scratch/home/state XDG_DATA_HOME=$scratch/home/data
export ZEL_LSP=$zel_lsp ZEL_NVIM_OUTPUT=$scratch/shown.txt
export ZEL_NVIM_SOURCES=$scratch/pumpcheck.zel:$scratch/openif.zel
# A bound on the whole run, far above what it takes, so that a client that
# hangs fails the test instead of stopping the suite.
timeout 120 nvim --headless --clean -u NONE -i NONE -n -c "luafile $here/neovim_diagnostics.lua" </dev/null
diff -u "$here/neovim_diagnostics.expected" "$scratch/shown.txt"
