#!/usr/bin/env bash
# Builds the engine and number text (and, where there is a file system, tarnel-batch) for the
# platforms whose long double is not the x87 type, and runs their suites there. The suites assert
# exact values, so passing everywhere means the same bits everywhere:
#   64-bit ARM Linux (long double is binary128), cross-built and run under qemu-aarch64;
#   x86-64 with long double as double (clang -mlong-double-64), as MSVC and Apple silicon have it;
#   WebAssembly with Debian's emscripten, run under node;
#   x86-64 with the 128-bit products and quotients in 32-bit limbs, as where there is no __int128.
#   scripts/test-platforms.sh [arm64|double|wasm|portable ...]   (all four by default)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh platforms
[ "${CI:-}" = true ] && export TARNEL_WERROR=ON
# emscripten's own tools find Debian's JavaScript modules here whichever node runs them.
export NODE_PATH=/usr/share/nodejs

platforms=("$@")
[ ${#platforms[@]} -eq 0 ] && platforms=(arm64 double wasm portable)
# tarnel-batch on the spreadsheet fixtures, byte for byte as on x86-64: the whole program's figures.
check_batch() {
    local program=$1
    shift
    local out
    out=$(mktemp -d)
    for fixture in ru-cp1251 bom-utf8 blank-rows-mixed-case precision-edges; do
        local status=0
        "$@" "$program" -o "$out/$fixture.csv" "batch/tests/fixtures/$fixture.csv" </dev/null 2>/dev/null || status=$?
        [ "$status" -le 1 ] || { echo "tarnel-batch on $fixture: status $status" >&2; exit 1; }
        cmp "$out/$fixture.csv" "batch/tests/fixtures/$fixture.expected.csv"
    done
    rm -rf "$out"
    echo "tarnel-batch: the fixtures' output is the same bytes"
}

for platform in "${platforms[@]}"; do
    echo "== $platform"
    cmake --preset "$platform"
    cmake --build --preset "$platform"
    ctest --preset "$platform" -j "$(nproc)" --timeout 600
    case "$platform" in
    arm64) check_batch "build-arm64/batch/tarnel-batch" qemu-aarch64 ;;
    double | portable) check_batch "build-$platform/batch/tarnel-batch" ;;
    esac
done
