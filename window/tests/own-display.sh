#!/usr/bin/env bash
# Runs one window test program on an X server of its own, so that window tests run side by side,
# each with its own focus and clipboard. The server chooses its display number itself
# (-displayfd), so two starting at once never take the same one. It never resets (-noreset), as a
# desktop's server with its other clients never does: one resetting when its last client leaves
# refuses a program that connects meanwhile, as tarnel did in the package check when xwininfo looked
# before tarnel had connected (starts-test.sh is the test of a start on a server that resets).
#   own-display.sh PROGRAM [ARGUMENTS...]
set -uo pipefail

fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
server=$!
read -r -t 30 display <"$fifo"
rm -f "$fifo"
if [ -z "${display:-}" ]; then
    echo "own-display.sh: Xvfb did not start" >&2
    kill "$server" 2>/dev/null
    exit 1
fi
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT

run() { DISPLAY=":$display" "$@"; }
if [ -z "${TARNEL_LSAN_RETRY:-}" ]; then
    run "$@"
    exit $?
fi
# Under LeakSanitizer only: its tracer now and then crashes at a program's exit under load
# ("Tracer caught signal 11") after every test function passed. Such a run, and only such, is run
# once more; any other failure stands.
output=$(mktemp)
run "$@" >"$output" 2>&1
status=$?
cat "$output"
if [ "$status" -ne 0 ] && grep -q 'Tracer caught signal' "$output" &&
    grep -Eq '^Totals: [0-9]+ passed, 0 failed' "$output"; then
    echo "own-display.sh: LeakSanitizer's tracer crashed after every test passed; running once more"
    run "$@"
    status=$?
fi
rm -f "$output"
exit "$status"
