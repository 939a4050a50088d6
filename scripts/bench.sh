#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them: number text against the C library.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh ci
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNEL_BENCHMARKS=ON -DBUILD_TESTING=OFF \
    -DTARNEL_BUILD_WINDOW=OFF
cmake --build build-bench
build-bench/bench/numtext_bench "$@"
build-bench/bench/batch_bench "$@"
