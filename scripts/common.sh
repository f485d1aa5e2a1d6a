# Shared by the scripts: installs the build tools and builds the compiler.
# Source it from the repository's root.

# The build folder: build/, build-sanitize/ for the sanitizer build, or
# build-release/ for the optimised build that packagers make.
zel_build_dir() {
  case "${1:-}" in
    --sanitize) echo build-sanitize ;;
    --release) echo build-release ;;
    *) echo build ;;
  esac
}

# Configures and builds the compiler, with warnings as errors; --sanitize
# builds it with AddressSanitizer and UndefinedBehaviorSanitizer, --release
# as a Release build.
zel_build() {
  local build_dir sanitize=OFF build_type=RelWithDebInfo
  build_dir=$(zel_build_dir "${1:-}")
  case "${1:-}" in
    --sanitize) sanitize=ON ;;
    --release) build_type=Release ;;
  esac
  bash scripts/ensure-build-tools.sh --tests
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="$build_type" -DZEL_SANITIZE="$sanitize" \
    -DZEL_WERROR=ON
  cmake --build "$build_dir" --parallel "$(nproc)"
}

# Builds only the programs zel and zeldump in build/, with only the tools the
# compiler itself needs.
zel_build_programs() {
  bash scripts/ensure-build-tools.sh
  cmake -S . -B "$(zel_build_dir)" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEL_SANITIZE=OFF \
    -DZEL_WERROR=ON
  cmake --build "$(zel_build_dir)" --parallel "$(nproc)" --target zel zeldump
}

# Installs the editor tests' Node packages into the build folder, before any
# test runs (a test never fetches anything); nothing to do in a build
# without the tests.
zel_install_test_packages() {
  local packages
  packages="$(zel_build_dir "${1:-}")/tests/editors/packages"
  [ -f "$packages/package-lock.json" ] || return 0
  cmake -DNPM="$(command -v npm)" -DPACKAGES_DIR="$packages" -P tests/editors/install_packages.cmake
}
