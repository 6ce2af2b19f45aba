#!/usr/bin/env bash
# Sets everything up, builds Korvex and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVEX_TESTS=OFF -DKORVEX_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target korvex
exec "$build/app/korvex"
