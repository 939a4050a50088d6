#!/usr/bin/env bash
# Line and branch coverage of the libraries under their own tests: common/, engine/, unicode/,
# numtext/, texts/, report/, session/ and spreadsheet/ (gcovr, from Debian).
#   scripts/coverage.sh    prints the summary; build-coverage/coverage.html has it file by file
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh coverage
cmake --preset coverage
cmake --build --preset coverage
find build-coverage -name '*.gcda' -delete
ctest --preset coverage -j "$(nproc)" --timeout 600 -E 'cli|xlsx|man_' >/dev/null
gcovr --root . --object-directory build-coverage \
    --filter 'common/' --filter 'engine/' --filter 'unicode/' --filter 'numtext/' --filter 'texts/' \
    --filter 'report/' --filter 'session/' --filter 'spreadsheet/' \
    --exclude '.*/tests/.*' --exclude-unreachable-branches --exclude-throw-branches \
    --html-details build-coverage/coverage.html --print-summary
