#!/usr/bin/env bash
# Installs the build into a fresh prefix and uses it as a host would: builds a
# tiny C host against the installed package, once through find_package and
# once through pkg-config, compiles a procedure with each, checks that its
# diagnostic handler receives the records zel writes, and runs the
# installed zel and zeldump and reads their manual pages, all without
# LD_LIBRARY_PATH.
#
# Usage: install_package_test.sh BUILD_DIR HOST_SOURCE_DIR RECDEF
# The environment names the project's version (VERSION), the compiler (C_COMPILER), the generator
# (CMAKE_GENERATOR), the build's install folders (LIBDIR, BINDIR,
# INCLUDEDIR, MANDIR), the stand-in's private folder below LIBDIR
# (PRIVATE_LIBRARY_FOLDER), the way from BINDIR to LIBDIR
# (PROGRAMS_TO_LIBRARIES), the build tree's library folder
# (BUILD_LIBRARY_DIR), whether the language server is built (LSP_BUILT, 1
# or 0) and, in a sanitizer build, the flags a host of the instrumented
# library must be built with (SANITIZER_FLAGS).
set -euo pipefail

build_dir=$1
host_source_dir=$2
record_definitions=$3
sanitizer_flags=${SANITIZER_FLAGS:-}

work=$(mktemp -d "${TMPDIR:-/tmp}/zel-install-test.XXXXXX")
finish() {
  local status=$?
  if [ "$status" -eq 0 ]; then
    rm -rf "$work"
  else
    echo "install test failed; its files are in $work" >&2
  fi
}
trap finish EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

prefix=$work/prefix
unset DESTDIR LD_LIBRARY_PATH
echo "== cmake --install into $prefix"
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" || {
  cat "$work/install.log"
  fail "cmake --install failed"
}

echo "== the installed layout"
lsp_files=()
if [ "${LSP_BUILT:-1}" = 1 ]; then
  lsp_files=("$BINDIR/zel-lsp" "$MANDIR/man1/zel-lsp.1")
fi
for file in "$BINDIR/zel" "$BINDIR/zeldump" "${lsp_files[@]}" "$LIBDIR/libzelcomp.so" "$LIBDIR/libzelcomp.so.0" \
            "$LIBDIR/$PRIVATE_LIBRARY_FOLDER/libtrx.so" "$INCLUDEDIR/zelcomp.h" \
            "$LIBDIR/cmake/zelcomp/zelcompConfig.cmake" \
            "$LIBDIR/cmake/zelcomp/zelcompConfigVersion.cmake" \
            "$LIBDIR/cmake/zelcomp/zelcompTargets.cmake" \
            "$LIBDIR/pkgconfig/zelcomp.pc" "$MANDIR/man1/zel.1" "$MANDIR/man1/zeldump.1"; do
  [ -e "$prefix/$file" ] || fail "$file is not installed"
done
# The test-only tools stay in the build tree, and the data manager's header
# with them: a host talks to the compiler only.
for file in "$BINDIR/zelgen" "$BINDIR/zelfuzz" "$BINDIR/zelfuzz-catalogue" "$INCLUDEDIR/trx.h"; do
  [ ! -e "$prefix/$file" ] || fail "$file is installed"
done

# A scratch folder as a user's flowsheet has it: the record definitions, a
# procedure that compiles and one with an Error.
scratch=$work/scratch
mkdir "$scratch"
cp "$record_definitions" "$scratch/RECDEF.qzr"
cat >"$scratch/f.zel" <<'ZEL'
TRANSLATE FEEDSTREAM MATERIAL
REAL FLOW
FLOW = 2 * 50
IF FLOW > 10.0 THEN
   INFORMATION "Feed " // STREAM_ID // " is large"
ENDIF
ZEL
cat >"$scratch/broken.zel" <<'ZEL'
TRANSLATE MIXER
INTEGER I
I = 1 + 2.5
ZEL
# Messages of every kind of record: a Warning with a suggestion, Errors, and
# a parse error with the note of an open IF.
cat >"$scratch/located.zel" <<'ZEL'
TRANSLATE MIXER
INTEGER I
I = 1 + 2.5
@TEMP = TEMPS
IF I > 0 THEN
  I = 2
ZEL

# HOST located must write on standard error the records that the installed
# zel writes with --diagnostics-format=gnu.
check_records() {
  local host=$1
  (cd "$scratch" && "$prefix/$BINDIR/zel" --diagnostics-format=gnu located >/dev/null 2>"$work/zel.err") || true
  (cd "$scratch" && "$host" located >/dev/null 2>"$work/host.err") || true
  [ -s "$work/zel.err" ] || fail "zel --diagnostics-format=gnu wrote no records"
  diff "$work/zel.err" "$work/host.err" ||
    fail "$host received other records than zel --diagnostics-format=gnu writes"
}

# Runs HOST in the scratch folder on f.zel and on broken.zel: the first must
# save feedm.tbl, the second nothing and end with EXPECTED_FAILURE_CODE.
check_compiles() {
  local host=$1 expected_failure_code=$2 status
  rm -f "$scratch"/*.tbl
  status=0
  (cd "$scratch" && "$host" f >"$work/run.out" 2>&1) || status=$?
  [ "$status" -eq 0 ] || { cat "$work/run.out"; fail "$host f ended with $status"; }
  grep -qx "ZEL compilation completed with 0 errors for MATERIAL" "$work/run.out" ||
    { cat "$work/run.out"; fail "$host f did not complete MATERIAL"; }
  [ -s "$scratch/feedm.tbl" ] || fail "$host f wrote no feedm.tbl"
  status=0
  (cd "$scratch" && "$host" broken >"$work/run.out" 2>&1) || status=$?
  [ "$status" -eq "$expected_failure_code" ] ||
    { cat "$work/run.out"; fail "$host broken ended with $status, not $expected_failure_code"; }
  grep -qx "ZEL compilation completed with 1 errors for MIXER" "$work/run.out" ||
    { cat "$work/run.out"; fail "$host broken did not report its Error"; }
  [ ! -e "$scratch/mixer.tbl" ] || fail "$host broken wrote mixer.tbl"
}

# The tiny host returns 3 for a procedure with errors, which it learns from
# ZelCompLastCallFailed.
host_failure_code=3

echo "== the installed header alone, as C89"
echo '#include <zelcomp.h>' |
  "$C_COMPILER" -std=c89 -Wall -Wextra -Wpedantic -Werror -fsyntax-only -I"$prefix/$INCLUDEDIR" -x c - ||
  fail "zelcomp.h does not compile as C89"

echo "== a host found through find_package(zelcomp)"
cmake -S "$host_source_dir" -B "$work/host-build" -G "$CMAKE_GENERATOR" \
      -DCMAKE_C_COMPILER="$C_COMPILER" -DCMAKE_C_FLAGS="$sanitizer_flags" \
      -DCMAKE_PREFIX_PATH="$prefix" >"$work/host-configure.log" 2>&1 ||
  { cat "$work/host-configure.log"; fail "the host project does not configure"; }
found_dir=$(sed -n 's/^zelcomp_DIR:PATH=//p' "$work/host-build/CMakeCache.txt")
[ "$found_dir" = "$prefix/$LIBDIR/cmake/zelcomp" ] ||
  fail "find_package found zelcomp in '$found_dir', not in the prefix"
cmake --build "$work/host-build" >"$work/host-build.log" 2>&1 ||
  { cat "$work/host-build.log"; fail "the host project does not build"; }
check_compiles "$work/host-build/tinyhost" "$host_failure_code"
check_records "$work/host-build/tinyhost"

# The library, its CMake package and its pkg-config file carry the project's
# version.
[ "$("$work/host-build/tinyhost" --version)" = "$VERSION" ] ||
  fail "ZelCompVersion() is '$("$work/host-build/tinyhost" --version)', not $VERSION"
grep -q "PACKAGE_VERSION \"$VERSION\"" "$prefix/$LIBDIR/cmake/zelcomp/zelcompConfigVersion.cmake" ||
  fail "the CMake package's version is not $VERSION"

echo "== a host built with pkg-config"
if command -v pkg-config >/dev/null; then
  export PKG_CONFIG_LIBDIR=$prefix/$LIBDIR/pkgconfig PKG_CONFIG_PATH=
  [ "$(pkg-config --modversion zelcomp)" = "$VERSION" ] || fail "zelcomp.pc has the wrong version"
  # shellcheck disable=SC2046,SC2086 # the flags are words for the compiler
  "$C_COMPILER" -std=c99 -Wall -Wextra -Wpedantic -Werror $sanitizer_flags \
    "$host_source_dir/main.c" $(pkg-config --cflags --libs zelcomp) \
    -Wl,-rpath,"$prefix/$LIBDIR" -o "$work/tinyhost-pc" ||
    fail "the host does not build with pkg-config's flags"
  check_compiles "$work/tinyhost-pc" "$host_failure_code"
  check_records "$work/tinyhost-pc"
else
  echo "pkg-config is not installed: zelcomp.pc is not tried (scripts/ensure-build-tools.sh --tests installs it)"
fi

echo "== the run paths of the installed programs and libraries"
# Every entry of a run path is relative to the file's own folder ($ORIGIN):
# no folder of the build tree, and no empty entry, which is the current
# directory (a library of that name in the folder a user compiles in would
# be loaded instead). The build tree's files are run by users too.
build_root=$(cd "$build_dir" && pwd)
check_run_path() {
  local binary=$1 dynamic entry
  dynamic=$(readelf -d "$binary")
  case "$dynamic" in
    *"$build_root"*) fail "$binary names the build tree: $dynamic" ;;
  esac
  runpath=$(sed -n 's/.*R\(UN\)\{0,1\}PATH.*\[\(.*\)\]/\2/p' <<<"$dynamic")
  [ -n "$runpath" ] || return 0
  case ":$runpath:" in
    *::*) fail "$binary searches the current directory for libraries: '$runpath'" ;;
  esac
  IFS=: read -ra entries <<<"$runpath"
  for entry in "${entries[@]}"; do
    case "$entry" in
      '$ORIGIN' | '$ORIGIN/'*) ;;
      *) fail "$binary has a run path entry that is not relative to it: '$entry'" ;;
    esac
  done
}
installed_binaries=0
while IFS= read -r -d '' file; do
  if [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ]; then
    check_run_path "$file"
    installed_binaries=$((installed_binaries + 1))
  fi
done < <(find "$prefix" -type f -print0)
[ "$installed_binaries" -ge 4 ] || fail "only $installed_binaries binaries were found in the prefix"
check_run_path "$build_dir/tools/zel"
check_run_path "$BUILD_LIBRARY_DIR/libzelcomp.so"
# The stand-in is private to the compiler library: it lies in a folder of
# its own, which the library's run path names.
for library in "$LIBDIR/libzelcomp.so.0" "$LIBDIR/$PRIVATE_LIBRARY_FOLDER/libtrx.so"; do
  ldd "$prefix/$BINDIR/zel" | grep -q " => $prefix/$BINDIR/$PROGRAMS_TO_LIBRARIES/${library#"$LIBDIR/"} " ||
    { ldd "$prefix/$BINDIR/zel"; fail "the installed zel does not load $library from the prefix"; }
done
[ ! -e "$prefix/$LIBDIR/libtrx.so" ] || fail "libtrx.so is installed into the public library folder"

echo "== the installed zel and zeldump"
check_compiles "$prefix/$BINDIR/zel" 1
(cd "$scratch" && "$prefix/$BINDIR/zeldump" --check feedm.tbl >"$work/run.out" 2>&1) ||
  { cat "$work/run.out"; fail "the installed zeldump --check failed"; }
grep -qx "feedm.tbl: well formed" "$work/run.out" || { cat "$work/run.out"; fail "zeldump --check"; }
(cd "$scratch" && "$prefix/$BINDIR/zeldump" feedm.tbl >"$work/run.out" 2>&1) ||
  { cat "$work/run.out"; fail "the installed zeldump failed"; }
grep -qx "feedm.tbl: 4 symbols, 27 pseudocode words, 16 heap bytes" "$work/run.out" ||
  { cat "$work/run.out"; fail "zeldump's header line"; }

echo "== the installed language server"
if [ "${LSP_BUILT:-1}" = 1 ]; then
  # It compiles with the zel beside it: a document with an undeclared name
  # gets the compiler's warning back as a diagnostic.
  lsp_message() { printf 'Content-Length: %d\r\n\r\n%s' "${#1}" "$1"; }
  document_uri="file://$scratch/check.zel"
  {
    lsp_message '{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"rootUri":"file://'"$scratch"'","capabilities":{}}}'
    lsp_message '{"jsonrpc":"2.0","method":"initialized","params":{}}'
    lsp_message '{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"'"$document_uri"'","languageId":"zel","version":1,"text":"TRANSLATE FEEDSTREAM MATERIAL\nQ = 1\n"}}}'
    sleep 2
    lsp_message '{"jsonrpc":"2.0","id":2,"method":"shutdown"}'
    lsp_message '{"jsonrpc":"2.0","method":"exit"}'
  } | "$prefix/$BINDIR/zel-lsp" >"$work/lsp.out" 2>&1 || { cat "$work/lsp.out"; fail "the installed zel-lsp failed"; }
  grep -q '"message":"Undeclared/unknown variable Q. Assumed scalar real."' "$work/lsp.out" ||
    { cat "$work/lsp.out"; fail "the installed zel-lsp published no diagnostic from the installed zel"; }
  [ ! -e "$scratch/check.zel" ] && [ ! -e "$scratch/check.lis" ] || fail "zel-lsp wrote beside the document"
else
  echo "the language server is not built: nothing to check"
fi

echo "== the installed manual pages"
pages=(zel zeldump)
[ "${LSP_BUILT:-1}" = 1 ] && pages+=(zel-lsp)
for page in "${pages[@]}"; do
  source_page=$prefix/$MANDIR/man1/$page.1
  if command -v groff >/dev/null; then
    groff -man -Tutf8 -ww -z "$source_page" 2>"$work/groff.err" || fail "groff cannot format $page.1"
    [ ! -s "$work/groff.err" ] || { cat "$work/groff.err"; fail "groff warns about $page.1"; }
  else
    echo "groff is not installed: $page.1 is not checked for warnings"
  fi
  if command -v man >/dev/null; then
    MANWIDTH=80 man -l "$source_page" >"$work/man.out" 2>&1 || { cat "$work/man.out"; fail "man -l $page.1"; }
    grep -q "^NAME" "$work/man.out" || { cat "$work/man.out"; fail "man -l $page.1 shows no NAME"; }
  else
    echo "man is not installed: $page.1 is not shown"
  fi
done
echo "the installed package works"
