#!/usr/bin/env bash
# The installed command's own wiring: a directory as input, -o onto standard input's file, a full
# device, endless and huge records under a memory limit, signals, a folder moved during a run and
# standard output appended to the input. Each failure must end with status 2 (or the signal's) and a
# one-line message, never an abort, and leave no temporary file.
#   cli-test.sh PATH_TO_TARNEL_BATCH [on|off]   on: also under address-space limits (prlimit)
set -euo pipefail
batch=$1
memory_limits=${2:-on}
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


# Nothing but the named file is left in a folder.
expect_only() { # expect_only FOLDER NAME...
    local left
    left=$(cd "$1" && ls -A | sort | tr '\n' ' ')
    shift
    if [ "$left" != "$* " ]; then
        echo "FAIL: the folder holds: $left" >&2
        exit 1
    fi
}

mkdir "$folder/bounded"
printf 'old\n' >"$folder/bounded/out.csv"
if [ "$memory_limits" = on ]; then
    # Endless input and one huge line: the record limit stops both within 256 MiB of address space.
    expect 2 'line 1: record longer than 1 MiB' -- prlimit --as=268435456 "$batch" /dev/zero -o "$folder/bounded/out.csv"
    head -c 50000000 /dev/zero | tr '\0' '7' >"$folder/long.csv"
    expect 2 'line 1: record longer than 1 MiB' -- prlimit --as=268435456 "$batch" "$folder/long.csv" -o "$folder/bounded/out.csv"
    # A field allowed to be larger than the memory: out of memory, status 2, the old file kept.
    { echo "$header"; printf '400,300,250,'; head -c 100000000 /dev/zero | tr '\0' '1'; echo ',2,8,0'; } >"$folder/huge.csv"
    expect 2 'out of memory' -- prlimit --as=134217728 "$batch" --max-record 2000000000 "$folder/huge.csv" -o "$folder/bounded/out.csv"
    rm -f "$folder/long.csv" "$folder/huge.csv"
else
    expect 2 'line 1: record longer than 1 MiB' -- "$batch" /dev/zero -o "$folder/bounded/out.csv"
fi
grep -qx old "$folder/bounded/out.csv"
expect_only "$folder/bounded" out.csv

# Waits until a run has made its temporary file in FOLDER.
wait_for_temporary() {
    for _ in $(seq 1 100); do
        compgen -G "$1/out.csv.tmp-*" >/dev/null && return 0
        sleep 0.05
    done
}

# Each ending signal during a run fed by a pipe: the temporary file goes, the old file stays, and
# the status is the signal's. Job control keeps SIGINT and SIGQUIT from being ignored in the
# background job.
set -m
for signal in INT TERM HUP QUIT; do
    mkdir "$folder/$signal"
    printf 'old\n' >"$folder/$signal/out.csv"
    mkfifo "$folder/$signal/rows"
    "$batch" "$folder/$signal/rows" -o "$folder/$signal/out.csv" 2>/dev/null &
    pid=$!
    exec 3>"$folder/$signal/rows"
    printf '%s\n400,300,250,3,2,8,0\n' "$header" >&3
    wait_for_temporary "$folder/$signal"
    kill -"$signal" "$pid"
    status=0
    wait "$pid" || status=$?
    exec 3>&-
    if [ "$status" != $((128 + $(kill -l "$signal"))) ]; then
        echo "FAIL: SIG$signal gave status $status" >&2
        exit 1
    fi
    grep -qx old "$folder/$signal/out.csv"
    expect_only "$folder/$signal" out.csv rows
done
set +m

# The output's folder renamed while the run reads: the file is still put in place, in the folder
# under its new name.
mkdir "$folder/moving"
mkfifo "$folder/rows"
"$batch" "$folder/rows" -o "$folder/moving/out.csv" 2>"$folder/err" &
pid=$!
exec 3>"$folder/rows"
printf '%s\n400,300,250,3,2,8,0\n' "$header" >&3
wait_for_temporary "$folder/moving"
mv "$folder/moving" "$folder/moved"
printf '400,300,250,3,2,8,0\n' >&3
exec 3>&-
wait "$pid"
grep -c 'Т-21' "$folder/moved/out.csv" | grep -qx 2
expect_only "$folder/moved" out.csv
grep -q '2 rows, 0 with an error' "$folder/err"

# Standard output appended to the input: refused before anything is written.
printf '%s\n400,300,250,3,2,8,0\n' "$header" >"$folder/app.csv"
cp "$folder/app.csv" "$folder/app-before.csv"
expect 2 'will not write over the input' -- sh -c "'$batch' '$folder/app.csv' >> '$folder/app.csv'"
cmp "$folder/app.csv" "$folder/app-before.csv"
