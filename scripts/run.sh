#!/usr/bin/env bash
# Installs what is missing, builds the Release programs (tarnel and tarnel-batch) and opens the window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build-release --target tarnel tarnel-batch
exec build-release/window/tarnel
