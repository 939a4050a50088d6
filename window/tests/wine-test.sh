#!/usr/bin/env bash
# Runs one Qt Test program of the Windows build under Wine, with a Wine and an X server of its own
# (a copy of the prefix in WINEPREFIX, which scripts/test-windows.sh made; own-display.sh's Xvfb), so
# that the window's suites run side by side: Wine's processes keep the display and the locale they
# started with. Qt Test writes nothing to a standard output under Wine, so its log goes through a
# file.
#   wine-test.sh WINE PROGRAM [TEST FUNCTIONS...]
set -uo pipefail
wine=$1
program=$2
shift 2
log=$(mktemp --suffix=.txt)
prefix=$(mktemp -d)
cp -a "$WINEPREFIX/." "$prefix/"
export WINEPREFIX=$prefix
trap '"${wine%/*}/wineserver" -k 2>/dev/null; rm -rf "$prefix" "$log"' EXIT
"$(dirname "$0")/own-display.sh" "$wine" "$program" -o "Z:${log//\//\\},txt" "$@"
status=$?
cat "$log"
exit "$status"
