#!/usr/bin/env bash
# Sets everything up, builds the test build (with sanitizers) and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build=build-test
# Each fuzzer explores for 20 s from a fixed seed unless KORVEX_FUZZ_SECONDS asks for longer and
# KORVEX_FUZZ_SEED for another seed (0: a random one); both are given on every run, so that a long run
# once does not stay in the build's cache.
# The sources of each target are compiled in batches (a unity build): the Qt and test framework
# headers are read once per batch instead of once per file. Line tables (-g1) are all that the
# sanitizers' reports need.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DKORVEX_SANITIZE=ON -DCMAKE_UNITY_BUILD=ON -DKORVEX_FUZZ_SECONDS="${KORVEX_FUZZ_SECONDS:-20}" \
    -DKORVEX_FUZZ_SEED="${KORVEX_FUZZ_SEED:-1}" >/dev/null
cmake --build "$build" -j "$(nproc)"

# The windows are tested headless; the German locale checks that numbers keep their '.'.
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The end-to-end journeys mostly wait for the program, so twice as many tests as cores keep them busy.
cd "$build" && ctest --output-on-failure -j "$((2 * $(nproc)))"
