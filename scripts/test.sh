#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (the window tests on their own Xvfb server,
# the web page's in headless Chromium).
#   scripts/test.sh [preset]   default, or asan: the sanitizers (warnings are errors where TARNEL_WERROR=ON)
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${1:-default}

# The sanitizer tree is built with clang, which the ci packages bring.
default_deps="test"
[ "$preset" = asan ] && default_deps=ci
scripts/install-deps.sh "${TARNEL_DEPS:-$default_deps}"

cmake --preset "$preset"
cmake --build --preset "$preset"
# Every test that opens a window starts an X server of its own (window/tests/own-display.sh).
ctest --preset "$preset" --timeout 300 -j "$(nproc)"
# The web page in Debian's Chromium, its figures against this build's tarnel-batch (not again under
# the sanitizers: the page's module is built by emscripten either way). CI runs it beside the
# sanitizers instead (TARNEL_WEB_ELSEWHERE=1).
if [ "$preset" != asan ] && [ -z "${TARNEL_WEB_ELSEWHERE:-}" ]; then
    TARNEL_BATCH=build/batch/tarnel-batch scripts/web.sh test
fi
# The storms' seeds, the changing one included, so that any run can be replayed.
build_dir=build
[ "$preset" = asan ] && build_dir=build-asan
grep -ho 'storm seed [0-9]* (replay with [^)]*)' "$build_dir/Testing/Temporary/LastTest.log" || true
