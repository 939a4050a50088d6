#!/usr/bin/env bash
# Line and branch coverage of the libraries under their own tests: common/, extended/, engine/, unicode/,
# numtext/, texts/, report/, session/, spreadsheet/ and journal/ (gcovr, from Debian), under their
# tests and tarnel-batch's (which write workbooks and fail on purpose).
#   scripts/coverage.sh    prints the summary; build-coverage/coverage.html has it file by file
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh coverage
cmake --preset coverage
cmake --build --preset coverage
find build-coverage -name '*.gcda' -delete
ctest --preset coverage -j "$(nproc)" --timeout 600 -E 'man_' >/dev/null
gcovr --root . --object-directory build-coverage \
    --filter 'common/' --filter 'extended/' --filter 'engine/' --filter 'unicode/' --filter 'numtext/' --filter 'texts/' \
    --filter 'report/' --filter 'session/' --filter 'spreadsheet/' --filter 'journal/' \
    --exclude '.*/tests/.*' --exclude-unreachable-branches --exclude-throw-branches \
    --html-details build-coverage/coverage.html --print-summary
