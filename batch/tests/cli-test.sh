#!/usr/bin/env bash
# The installed command's own wiring: a directory as input, -o onto standard input's file, a full
# device. Each must end with status 2 and a one-line message, never an abort.
#   cli-test.sh PATH_TO_TARNEL_BATCH
set -euo pipefail
batch=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
header='length,width,height,net_mass,storage_term,stack_count,board_type'

expect() { # expect STATUS PATTERN -- command...
    local want=$1 pattern=$2 status=0
    shift 3
    "$@" 2>"$folder/err" >"$folder/out" || status=$?
    if [ "$status" != "$want" ] || ! grep -q -- "$pattern" "$folder/err"; then
        echo "FAIL: $* gave status $status:" >&2
        cat "$folder/err" >&2
        exit 1
    fi
}

mkdir "$folder/dir"
expect 2 'dir/: read error: Is a directory' -- "$batch" "$folder/dir/"

printf '%s\n400,300,250,3,2,8,0\n' "$header" >"$folder/same.csv"
cp "$folder/same.csv" "$folder/before.csv"
expect 2 'will not overwrite the input standard input' -- sh -c "'$batch' -o '$folder/same.csv' < '$folder/same.csv'"
cmp "$folder/same.csv" "$folder/before.csv"

{ echo "$header"; for _ in $(seq 1 20000); do echo 400,300,250,3,2,8,0; done; } >"$folder/many.csv"
expect 2 'write error: No space left on device' -- "$batch" -o /dev/full "$folder/many.csv"

