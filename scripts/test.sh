#!/usr/bin/env bash
# Builds everything and runs every test: once in a normal build, then again with
# AddressSanitizer and UndefinedBehaviorSanitizer, then every fuzz target on its seeds and a fixed
# set of inputs (the same on every machine) so that none of them rots. The exit code is the result.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

export QT_QPA_PLATFORM=offscreen
export LC_ALL=C.UTF-8

echo "== build (warnings are errors)"
scripts/build.sh build
echo "== tests"
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600

echo "== sanitizer build"
BUILD_TYPE=Debug scripts/build.sh build-asan -DR10_SANITIZE=ON -DR10_BUILD_BENCH=OFF
echo "== tests under ASan/UBSan"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-asan --output-on-failure -j "$(nproc)" --timeout 900

echo "== fuzz check"
scripts/fuzz.sh --check
