#!/usr/bin/env bash
# Builds the engine and number text (and, where there is a file system, tarnel-batch) for the
# platforms whose long double is not the x87 type, and runs their suites there. The suites assert
# exact values (tarnel-batch's on the spreadsheet fixtures, byte for byte), so passing everywhere
# means the same bits everywhere:
#   64-bit ARM Linux (long double is binary128), cross-built and run under qemu-aarch64;
#   x86-64 with long double as double (clang -mlong-double-64), as MSVC and Apple silicon have it;
#   x86-64 with the 128-bit products and quotients in 32-bit limbs, as where there is no __int128.
#   scripts/test-platforms.sh [arm64|double|portable ...]   (all three by default)
# WebAssembly is the web page's own build: scripts/web.sh test runs its suites under node.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh platforms

platforms=("$@")
[ ${#platforms[@]} -eq 0 ] && platforms=(arm64 double portable)
for platform in "${platforms[@]}"; do
    echo "== $platform"
    cmake --preset "$platform"
    cmake --build --preset "$platform"
    ctest --preset "$platform" -j "$(nproc)" --timeout 600
done
