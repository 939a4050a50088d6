#!/usr/bin/env bash
# The web page: build-web/web/tarnel.html, one self-contained file (WebAssembly, script and style
# inlined) that works from file:// and from any static server.
#   scripts/web.sh          build it and open it in the default browser when there is a display
#   scripts/web.sh test     build it and the libraries' tests, run those under node and the browser
#                           tests in Debian's Chromium (headless)
#   scripts/web.sh bench [RUNS]   build it, print its size (and gzipped), measure the time to ready
#                                 and to the first calculation, and the first paint and ready under
#                                 a 4x CPU throttle against a static page of its size (the medians
#                                 of RUNS openings, 10)
set -euo pipefail
cd "$(dirname "$0")/.."

what=${1:-open}
case "$what" in
open | test | bench) ;;
*)
    echo "usage: $0 [open|test|bench [RUNS]]" >&2
    exit 2
    ;;
esac
scripts/install-deps.sh web
# emscripten's own tools find Debian's JavaScript modules here whichever node runs them.
export NODE_PATH=/usr/share/nodejs
cmake --preset web
if [ "$what" = test ]; then
    cmake --build --preset web
else
    cmake --build --preset web --target tarnel_html
fi
page=build-web/web/tarnel.html
echo "$page: $(stat -c %s "$page") bytes"

node_packages() {
    # puppeteer-core only, as the lockfile pins it: it drives Debian's Chromium and downloads none.
    (cd web/tests && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
}

case "$what" in
open)
    if [ "${CI:-}" != true ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        if command -v xdg-open >/dev/null; then
            xdg-open "$page" >/dev/null 2>&1 &
        else
            chromium "$page" >/dev/null 2>&1 &
        fi
    fi
    ;;
test)
    batch=${TARNEL_BATCH:-build/batch/tarnel-batch}
    if [ ! -x "$batch" ]; then
        echo "The figures are checked against tarnel-batch: run scripts/test.sh, or set TARNEL_BATCH." >&2
        exit 2
    fi
    # The same bits as on x86-64: the engine, number text, session and page suites in WebAssembly.
    ctest --preset web -j "$(nproc)" --timeout 600
    node_packages
    export TARNEL_PAGE=$page TARNEL_BATCH=$batch TARNEL_SCREENSHOTS=build-web/screenshots
    # One file at a time: each starts its own Chromium.
    status=0
    for tests in web/tests/*.test.mjs; do
        node --test "$tests" || status=1
    done
    echo "Screenshots: $TARNEL_SCREENSHOTS"
    exit $status
    ;;
bench)
    node_packages
    # What a user downloads: the page as it is, and gzipped as a server would send it.
    echo "the page: $(stat -c %s "$page") bytes, $(gzip -9 -c "$page" | wc -c) bytes gzipped"
    TARNEL_PAGE=$page node web/bench/first-calculation.mjs "${2:-10}"
    TARNEL_PAGE=$page node web/bench/first-paint.mjs "${2:-10}"
    ;;
esac
