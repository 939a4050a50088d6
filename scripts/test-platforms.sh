#!/usr/bin/env bash
# Builds the engine, number text, the session and tarnel-batch for 64-bit ARM Linux, where long
# double is binary128, and runs their suites there under qemu-aarch64. The suites assert exact
# values (tarnel-batch's on the spreadsheet fixtures, byte for byte), so passing means the same bits.
# The other arithmetic of other platforms (long double as double, 32-bit limbs) is tested on x86-64
# by the ordinary build's variant test programs, and WebAssembly by scripts/web.sh test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh platforms

cmake --preset arm64
cmake --build --preset arm64
ctest --preset arm64 -j "$(nproc)" --timeout 600
