#!/usr/bin/env bash
# Installs what is missing, builds the Release programs (tarnel and tarnel-batch) and opens the window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
cmake --preset release
cmake --build --preset release --target tarnel tarnel-batch
exec build-release/window/tarnel
