#!/usr/bin/env bash
# The build rule of the installed CMake package, zel_add_procedures, as a
# project of procedures uses it: the example project builds with Ninja and
# with Make alike; touching one source recompiles that source only; touching
# the record definitions recompiles them all; and 200 sources built by
# `ninja -j8` give the same files as a serial build. Without Ninja the test
# is skipped.
#
# Usage: procedures_build_test.sh BUILD_DIR EXAMPLES_DIR ZELGEN
# The environment gives the skip code (SKIP_CODE) and, in a sanitizer
# build, the sanitizer runtime's options (ASAN_OPTIONS) as usual.
set -euo pipefail

build_dir=$1
examples_dir=$2
zelgen=$3

if ! command -v ninja >/dev/null; then
  echo "skipped: Ninja is not installed (scripts/ensure-build-tools.sh --tests installs it)"
  exit "$SKIP_CODE"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zel-procedures-test.XXXXXX")
finish() {
  local status=$?
  if [ "$status" -eq 0 ]; then
    rm -rf "$work"
  else
    echo "procedures build test failed; its files are in $work" >&2
  fi
}
trap finish EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
unset DESTDIR LD_LIBRARY_PATH

prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" ||
  { cat "$work/install.log"; fail "cmake --install failed"; }

# Configures the project in SOURCE_DIR into BUILD with GENERATOR.
configure() {
  local source_dir=$1 build=$2 generator=$3
  cmake -S "$source_dir" -B "$build" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix" \
    >"$build.configure.log" 2>&1 || { cat "$build.configure.log"; fail "$source_dir does not configure"; }
}
# Builds BUILD with the remaining arguments; the sources it compiled, one a
# line in sorted order, are left in $work/compiled.
build() {
  local build=$1
  shift
  cmake --build "$build" "$@" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "the build of $build failed"; }
  sed -n 's/.*Compiling the ZEL procedures of \(.*\)$/\1/p' "$work/build.log" | sort >"$work/compiled"
}
expect_compiled() {
  local expected=$1 what=$2
  [ "$(cat "$work/compiled")" = "$expected" ] ||
    { cat "$work/build.log"; fail "$what compiled '$(tr '\n' ' ' <"$work/compiled")', not '$expected'"; }
}

echo "== the example project, with Ninja"
# A copy, so that the sources can be touched.
flowsheet=$work/flowsheet
mkdir -p "$flowsheet"
cp "$examples_dir"/RECDEF.qzr "$examples_dir"/*.zel "$flowsheet/"
cp -r "$examples_dir/cmake-project" "$flowsheet/"
all_sources=$(cd "$flowsheet" && ls -1 ./*.zel | sed 's|^\./||' | sort)
configure "$flowsheet/cmake-project" "$work/ninja" Ninja
build "$work/ninja"
expect_compiled "$all_sources" "the first build"
outputs=$(cd "$work/ninja/flowsheet" && ls -1 | tr '\n' ' ')
expected_outputs="chemistry.tbl esterif.tbl feedm.tbl flash.lis flash.log flash.tbl heater.lis \
heater.log heater.tbl mixer.lis mixer.log mixer.tbl prods.tbl pump.lis pump.log pump.tbl \
reactions.lis reactions.log streamm.tbl streams.lis streams.log "
[ "$outputs" = "$expected_outputs" ] || fail "the output folder holds '$outputs'"

echo "== touching one source, then the record definitions"
touch "$flowsheet/mixer.zel"
build "$work/ninja"
expect_compiled "mixer.zel" "touching mixer.zel"
touch "$flowsheet/RECDEF.qzr"
build "$work/ninja"
expect_compiled "$all_sources" "touching RECDEF.qzr"
build "$work/ninja"
expect_compiled "" "a build with nothing changed"

echo "== the example project, with Make"
configure "$flowsheet/cmake-project" "$work/make" "Unix Makefiles"
build "$work/make" --parallel 4
expect_compiled "$all_sources" "the Make build"
diff -r "$work/ninja/flowsheet" "$work/make/flowsheet" || fail "Make and Ninja wrote different files"

echo "== 200 sources, ninja -j8 and serially"
# Each source compiles a block type of its own, so that every compiled file
# has one writer.
many=$work/many
mkdir -p "$many"
"$zelgen" --record-definitions >"$many/RECDEF.qzr"
sources=""
for i in $(seq 1 200); do
  printf 'BLOCK B%d\n  VAR SIZE REAL\n  VAR COUNT INTEGER\nEND\n' "$i" >>"$many/RECDEF.qzr"
  cat >"$many/p$i.zel" <<ZEL
TRANSLATE B$i
INTEGER I
REAL TOTAL
I = @COUNT * $i
TOTAL = I
TOTAL = TOTAL * 1.5
IF TOTAL > $i.0 THEN
   WARNING "Block B$i is large" [Total &TOTAL&]
ENDIF
@SIZE = TOTAL
ZEL
  sources="$sources p$i.zel"
done
cat >"$many/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(many_procedures NONE)
find_package(zelcomp REQUIRED)
zel_add_procedures(TARGET many RECORD_DEFINITIONS RECDEF.qzr SOURCES $sources)
CMAKE
configure "$many" "$work/parallel" Ninja
configure "$many" "$work/serial" Ninja
build "$work/parallel" -- -j8
[ "$(wc -l <"$work/compiled")" -eq 200 ] || fail "ninja -j8 compiled $(wc -l <"$work/compiled") sources"
build "$work/serial" -- -j1
[ "$(wc -l <"$work/compiled")" -eq 200 ] || fail "ninja -j1 compiled $(wc -l <"$work/compiled") sources"
[ "$(ls "$work/parallel/many" | wc -l)" -eq 600 ] || fail "the 200 sources did not give 600 files"
diff -r "$work/parallel/many" "$work/serial/many" || fail "ninja -j8 and ninja -j1 wrote different files"

echo "== a source with an Error fails its step, each time, until it is mended"
good_source=$(cat "$many/p1.zel")
printf 'TRANSLATE B1\nINTEGER I\nI = 1 + 2.5\n' >"$many/p1.zel"
for attempt in 1 2; do
  status=0
  cmake --build "$work/serial" >"$work/build.log" 2>&1 || status=$?
  [ "$status" -ne 0 ] || { cat "$work/build.log"; fail "build $attempt of a source with an Error succeeded"; }
  grep -q "ZEL compilation completed with 1 errors for B1" "$work/build.log" ||
    { cat "$work/build.log"; fail "build $attempt did not compile the source with an Error"; }
done
grep -qx "Error: Illegal mixture of operand types in expression" "$work/serial/many/p1.lis" ||
  fail "the listing of the source with an Error is not in the output folder"
printf '%s\n' "$good_source" >"$many/p1.zel"
build "$work/serial"
expect_compiled "p1.zel" "mending the source"
echo "the build rule compiles each source when it or the record definitions change"
