#!/usr/bin/env bash
# Makes the Debian package of the build with cpack, checks its control
# fields and contents, unpacks it into a scratch root and compiles the
# example flowsheet with the zel found there, which must load the libraries
# of that root.
#
# Usage: debian_package_test.sh BUILD_DIR EXAMPLES_DIR
# The environment names cpack (CPACK) and dpkg-deb (DPKG_DEB), the project's
# version (VERSION) and whether the language server is built (LSP_BUILT).
set -euo pipefail

build_dir=$1
examples_dir=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/zel-deb-test.XXXXXX")
finish() {
  local status=$?
  if [ "$status" -eq 0 ]; then
    rm -rf "$work"
  else
    echo "Debian package test failed; its files are in $work" >&2
  fi
}
trap finish EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
unset DESTDIR LD_LIBRARY_PATH

echo "== cpack"
"$CPACK" --config "$build_dir/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
packages=("$work"/package/*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || fail "cpack made no single .deb: ${packages[*]}"
package=${packages[0]}

echo "== the control fields"
[ "$("$DPKG_DEB" -f "$package" Package)" = zel ] || fail "the package is not named zel"
[ "$("$DPKG_DEB" -f "$package" Version)" = "$VERSION" ] ||
  fail "the package's version is not $VERSION"

echo "== the contents"
"$DPKG_DEB" -c "$package" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
expected=(/usr/bin/zel /usr/bin/zeldump /usr/include/zelcomp.h /usr/share/man/man1/zel.1
          /usr/share/man/man1/zeldump.1)
[ "${LSP_BUILT:-1}" = 1 ] && expected+=(/usr/bin/zel-lsp /usr/share/man/man1/zel-lsp.1)
for file in "${expected[@]}"; do
  grep -qx "$file" "$work/contents" || { cat "$work/contents"; fail "the package lacks $file"; }
done
# The library folder is /usr/lib, or a folder of the machine's below it.
for file in libzelcomp.so.0 zelcomp/libtrx.so cmake/zelcomp/zelcompConfig.cmake pkgconfig/zelcomp.pc; do
  pattern="/usr/lib/(.*/)?${file//./\\.}"
  grep -Eq "^$pattern\$" "$work/contents" || { cat "$work/contents"; fail "the package lacks $pattern"; }
done

echo "== zel from the unpacked package"
root=$work/root
"$DPKG_DEB" -x "$package" "$root"
zel=$root/usr/bin/zel
ldd "$zel" >"$work/ldd.out"
grep 'libzelcomp\|libtrx' "$work/ldd.out" | grep -v " => $root/" &&
  { cat "$work/ldd.out"; fail "zel loads a library from outside the unpacked package"; }
scratch=$work/scratch
mkdir "$scratch"
cp "$examples_dir/RECDEF.qzr" "$examples_dir/flash.zel" "$scratch/"
(cd "$scratch" && "$zel" flash >"$work/zel.out" 2>&1) || { cat "$work/zel.out"; fail "zel flash failed"; }
grep -qx "ZEL compilation completed with 0 errors for FLASH" "$work/zel.out" ||
  { cat "$work/zel.out"; fail "zel did not compile FLASH"; }
[ -s "$scratch/flash.tbl" ] || fail "zel wrote no flash.tbl"
echo "the Debian package installs and runs"
