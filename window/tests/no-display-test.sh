#!/usr/bin/env bash
# tarnel without a display it can open: one line naming the display and status 1, never Qt's abort.
# A platform that needs no X server is not refused.
#   no-display-test.sh PATH_TO_TARNEL
set -uo pipefail
tarnel=$1
failed=0

expect_refusal() { # expect_refusal PATTERN -- env assignments...
    local pattern=$1 output status
    shift 2
    output=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$tarnel" 2>&1 </dev/null)
    status=$?
    if [ "$status" != 1 ] || [ "$(wc -l <<<"$output")" != 1 ] || ! grep -q -- "$pattern" <<<"$output"; then
        echo "FAIL: $* gave status $status and: $output" >&2
        failed=1
    fi
}

expect_refusal 'DISPLAY is not set' -- -u DISPLAY
expect_refusal 'DISPLAY is not set' -- DISPLAY=
expect_refusal 'cannot open the display ":987": no X server answers there' -- DISPLAY=:987

# The offscreen platform opens without X: a refusal ends at once, so still running when timeout(1)
# ends it (status 124) means it was not refused.
timeout 3 env -u DISPLAY QT_QPA_PLATFORM=offscreen "$tarnel" </dev/null >/dev/null 2>&1
status=$?
if [ "$status" != 124 ]; then
    echo "FAIL: tarnel on the offscreen platform ended with status $status instead of running" >&2
    failed=1
fi
exit "$failed"
