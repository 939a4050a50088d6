#!/usr/bin/env bash
# Start-up time and peak memory of tarnel against the least Qt window with text, on a fresh Xvfb.
#   scripts/bench-startup.sh [RUNS [PROGRAM...]]   RUNS: 20 unless given; each PROGRAM (another
#   build's tarnel, say) takes its turn with them, so that a change is measured under the same load.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
shift $(($# > 0 ? 1 : 0))
scripts/install-deps.sh ci
cmake --preset bench
cmake --build --preset bench --target tarnel startup_floor measure_startup
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    build-bench/bench/startup/measure_startup "$runs" \
    "$PWD/build-bench/bench/startup/startup_floor" "$PWD/build-bench/window/tarnel" "$@"
