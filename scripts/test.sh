#!/usr/bin/env bash
# Builds everything and runs every test: once in a normal build, then the Windows cross-build
# and its static checks, then again with AddressSanitizer and UndefinedBehaviorSanitizer, then
# every fuzz target on its seeds and a fixed set of inputs (the same on every machine) so that
# none of them rots. The exit code is the result.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

export QT_QPA_PLATFORM=offscreen
export LC_ALL=C.UTF-8

echo "== build (warnings are errors)"
scripts/build.sh build
echo "== tests"
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600

echo "== Windows build (i686-w64-mingw32)"
# Only with a Qt for the target already there: building Qt itself (about 40 minutes) is never
# part of a test run.
if scripts/build-win32.sh --find-qt >/dev/null; then
  scripts/build-win32.sh
  ctest --test-dir build-win32 --output-on-failure -j "$(nproc)"
else
  echo "Windows: full build skipped: no Qt 6.4.2 for i686-w64-mingw32 (R10_QT_WIN32 unset and the cache" \
       "${R10_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/r10ph}/qt6-mingw-i686 empty; scripts/build-win32.sh makes it);" \
       "compiling every source for Windows without linking instead"
  scripts/build-win32.sh --syntax-only
fi

echo "== sanitizer build"
BUILD_TYPE=Debug scripts/build.sh build-asan -DR10_SANITIZE=ON -DR10_BUILD_BENCH=OFF
echo "== tests under ASan/UBSan"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-asan --output-on-failure -j "$(nproc)" --timeout 900

echo "== fuzz check"
scripts/fuzz.sh --check
