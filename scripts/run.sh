#!/usr/bin/env bash
# Installs what is missing, builds the Release program and opens the window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build-release --target tarnel
exec build-release/window/tarnel
