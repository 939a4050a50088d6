#!/usr/bin/env bash
# Runs one Qt Test program of the Windows build under Wine, on the X server that DISPLAY names (the
# one scripts/test-windows.sh starts). Qt Test writes nothing to a standard output under Wine, so
# its log goes through a file.
#   wine-test.sh WINE PROGRAM [TEST FUNCTIONS...]
set -uo pipefail
wine=$1
program=$2
shift 2
log=$(mktemp --suffix=.txt)
"$wine" "$program" -o "Z:${log//\//\\},txt" "$@"
status=$?
cat "$log"
rm -f "$log"
exit "$status"
