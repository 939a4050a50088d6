#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them: number text against the C library, the
# calculation with the software extended type against the x87 unit, tarnel-batch, and the journal
# at a million entries.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh ci
cmake --preset bench
cmake --build --preset bench --target numtext_bench calculate_bench batch_bench journal_bench
build-bench/bench/numtext_bench "$@"
build-bench/bench/calculate_bench "$@"
build-bench/bench/batch_bench "$@"
build-bench/bench/journal_bench "$@"
