#!/usr/bin/env bash
# Starts tarnel many times, each on a new X server with no other client, and fails on any start
# that did not open its window. Such a server resets when its last client leaves, and a connection
# made during the reset fails: a start that connects, leaves and connects again fails now and then.
#   starts-test.sh PATH_TO_TARNEL [STARTS, default 160] [AT_ONCE, default 8]
set -uo pipefail
tarnel=$1
starts=${2:-160}
at_once=${3:-8}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One start on a server of its own; its outcome in $work/N.
one_start() {
    local n=$1 fifo=$work/$1.fifo display server pid status
    mkfifo "$fifo"
    # A large screen, which takes longer to set up again in a reset: more starts meet one (before
    # the check's connection was held, 4.5% of starts failed on it, 1.75% on a 1024 x 768 screen).
    Xvfb -displayfd 3 -screen 0 4096x4096x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
    server=$!
    read -r -t 30 display <"$fifo"
    if [ -z "${display:-}" ]; then
        echo "Xvfb did not start" >"$work/$n"
        kill "$server" 2>/dev/null
        return
    fi
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$display" XDG_DATA_HOME="$work/$n.data" \
        "$tarnel" </dev/null >"$work/$n.log" 2>&1 &
    pid=$!
    # No other client until the window has had time to connect, so that none keeps the server from
    # resetting; then its window looked for.
    sleep 0.5
    status=gone
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        if grep -q '("tarnel" "tarnel")' <<<"$(DISPLAY=":$display" xwininfo -root -tree 2>/dev/null)"; then
            status=ok
            break
        fi
        sleep 0.2
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    if [ "$status" = ok ]; then
        echo ok >"$work/$n"
    else
        echo "no window: $(tr '\n' ' ' <"$work/$n.log")" >"$work/$n"
    fi
}

for ((n = 1; n <= starts; n++)); do
    one_start "$n" &
    if ((n % at_once == 0)); then
        wait
    fi
done
wait

failed=0
for ((n = 1; n <= starts; n++)); do
    outcome=$(cat "$work/$n" 2>/dev/null || echo "no outcome")
    if [ "$outcome" != ok ]; then
        echo "start $n: $outcome" >&2
        failed=$((failed + 1))
    fi
done
echo "$((starts - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
