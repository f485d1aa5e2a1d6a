#!/usr/bin/env bash
# Makes sure the tools that build and test the compiler are installed. As root
# it installs the missing ones with apt-get; otherwise it prints the one
# command that installs them and fails.
# Usage: scripts/ensure-build-tools.sh [--tests | --fuzz | --coverage | --bench]
#   (none)      what the compiler itself needs: CMake, make, a C++ compiler,
#               flex and bison
#   --tests     also what every test needs: GoogleTest, pkg-config, Ninja,
#               the language server's JSON library, Node.js and npm
#   --fuzz      also the fuzzer (AFL++) and the compiler it instruments with
#   --coverage  also the tests' tools and the coverage report tools
#   --bench     also the Lua compiler the benchmark compares with, and Python
set -euo pipefail

missing=()
need_command() { command -v "$1" >/dev/null 2>&1 || missing+=("$2"); }
need_command cmake cmake
need_command make make
need_command g++ g++
need_command flex flex
need_command bison bison

need_test_tools() {
  [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
  # The installation test builds a host with the flags of zelcomp.pc.
  need_command pkg-config pkg-config
  # The build-rule tests build a project of procedures with Ninja too.
  need_command ninja ninja-build
  # The language server reads and writes its messages with this JSON library.
  [ -f /usr/include/nlohmann/json.hpp ] || missing+=(nlohmann-json3-dev)
  # The SARIF output is checked against its schema with this validator; the
  # test is skipped without it.
  python3 -c 'import jsonschema' >/dev/null 2>&1 || missing+=(python3-jsonschema)
  # The editor extension and its grammar are tested with Node.js; npm
  # installs their packages before the tests run.
  need_command node nodejs
  need_command npm npm
  # The language server is tested from a real client, Neovim run headless;
  # the test is skipped without it.
  need_command nvim neovim
}

case "${1:-}" in
  "") ;;
  --tests)
    need_test_tools
    ;;
  --fuzz)
    need_command afl-fuzz afl++
    need_command clang++ clang
    ;;
  --coverage)
    need_test_tools
    need_command lcov lcov
    ;;
  --bench)
    need_command luac5.4 lua5.4
    need_command python3 python3
    need_command cc gcc
    ;;
  *)
    echo "usage: scripts/ensure-build-tools.sh [--tests | --fuzz | --coverage | --bench]" >&2
    exit 2
    ;;
esac

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing the missing build tools: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "These build tools are missing: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
