#!/usr/bin/env bash
# Start-up time and peak memory of tarnel against the least Qt window with text, on a fresh Xvfb.
#   scripts/bench-startup.sh [runs, default 20]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
scripts/install-deps.sh ci
cmake --preset bench
cmake --build --preset bench --target tarnel startup_floor measure_startup
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    build-bench/bench/startup/measure_startup "$runs" \
    "$PWD/build-bench/bench/startup/startup_floor" "$PWD/build-bench/window/tarnel"
