# Shared by the scripts: installs the build tools and builds the compiler.
# Source it from the repository's root.

# The build folder: build/, or build-sanitize/ for the sanitizer build.
zel_build_dir() {
  if [ "${1:-}" = "--sanitize" ]; then echo build-sanitize; else echo build; fi
}

# Configures and builds the compiler; --sanitize builds it with
# AddressSanitizer and UndefinedBehaviorSanitizer.
zel_build() {
  local build_dir sanitize=OFF
  build_dir=$(zel_build_dir "${1:-}")
  [ "${1:-}" = "--sanitize" ] && sanitize=ON
  bash scripts/ensure-build-tools.sh
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEL_SANITIZE="$sanitize"
  cmake --build "$build_dir" --parallel "$(nproc)"
}
