#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (the window tests on their own Xvfb server).
#   scripts/test.sh [build-dir] [extra cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
shift || true

scripts/install-deps.sh "${TARNEL_DEPS:-test}"

werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNEL_WERROR="$werror" "$@"
cmake --build "$build_dir"
# A server of our own, so that the tests neither need nor disturb a desktop session.
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    ctest --test-dir "$build_dir" --output-on-failure --timeout 300 -j "$(nproc)"
