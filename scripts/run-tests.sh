#!/usr/bin/env bash
# Builds Ravolent twice (a normal build and an AddressSanitizer + UBSan build) and
# runs the whole test suite in both; builds the README's Install configuration too,
# installs it into a staging folder and makes the Debian package, and checks both
# (scripts/check-install.sh). Installs the packages it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)

run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DRAVOLENT_WERROR=ON "$@"
  cmake --build "$dir"
  (cd "$dir" && ctest -j"$jobs" --output-on-failure --timeout 300)
}

# First, as it is the quickest: the installed files and the package.
bash scripts/check-install.sh build-release

echo "== normal build =="
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo

echo "== AddressSanitizer + UBSan build =="
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DRAVOLENT_SANITIZE=ON

echo "All tests passed in both builds; the installation and the package checked."
