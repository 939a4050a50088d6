#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan and UBSan on), replays each one's kept corpus
# (fuzz/corpus/NAME, small and minimised) and then fuzzes it anew for a while.
#   scripts/fuzz.sh [seconds per target, default 30]
#   scripts/fuzz.sh minimise   after a run: fold what it found into the kept corpora
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}

scripts/install-deps.sh ci
cmake --preset fuzz
cmake --build --preset fuzz

if [ "$seconds" = minimise ]; then
    for target in build-fuzz/fuzz/fuzz_*; do
        name=$(basename "$target")
        mkdir -p "fuzz/corpus/$name"
        "$target" -merge=1 -max_len=4096 "fuzz/corpus/$name" "build-fuzz/corpus/$name" 2>/dev/null
        echo "$name: $(find "fuzz/corpus/$name" -type f | wc -l) inputs kept"
    done
    exit 0
fi

mkdir -p build-fuzz/corpus build-fuzz/large-seeds/fuzz_batch_csv build-fuzz/large-seeds/fuzz_read_box_dimensions
# Seeds of about 1 MB, made here rather than kept in the tree, so that the runs on large inputs start
# from one: a CSV list of 50,000 rows, and a clipboard text of words before a box, as UTF-16.
{
    printf '\000\377\377length,width,height,net_mass,storage_term,stack_count,board_type\n'
    for _ in $(seq 1 1000); do printf '400,300,250,3,2,8,0\n%.0s' $(seq 1 50); done
} >build-fuzz/large-seeds/fuzz_batch_csv/rows-1mb
{
    printf '\000'
    for _ in $(seq 1 13800); do printf 'ящик из гофрокартона, 600x400x300 мм; '; done | iconv -f UTF-8 -t UTF-16LE
} >build-fuzz/large-seeds/fuzz_read_box_dimensions/text-1mb
# One target: its runs, their figures into build-fuzz/NAME.summary; status 1 when it failed.
fuzz_target() {
    local target=$1 name corpus kept seeds large options log status runs
    name=$(basename "$target")
    corpus=build-fuzz/corpus/$name # what this run finds; the kept corpus is replayed first
    mkdir -p "$corpus"
    kept=fuzz/corpus/$name
    seeds=fuzz/seeds/$name
    large=build-fuzz/large-seeds/$name
    echo "== $name for ${seconds}s" >"build-fuzz/$name.summary"
    # The readers of long texts also spend half their time on inputs up to 1 MB, grown at once.
    runs=("-max_len=4096")
    case "$name" in
    fuzz_read_box_dimensions | fuzz_batch_csv) runs=("-max_len=4096" "-max_len=1048576 -len_control=0") ;;
    esac
    for options in "${runs[@]}"; do
        log=build-fuzz/$name.log
        status=0
        # shellcheck disable=SC2086 # the options are words
        "$target" -max_total_time=$((seconds / ${#runs[@]})) $options -timeout=10 -rss_limit_mb=4096 \
            -print_final_stats=1 "$corpus" $([ -d "$kept" ] && echo "$kept") $([ -d "$seeds" ] && echo "$seeds") \
            $([ -d "$large" ] && echo "$large") \
            >"$log" 2>&1 || status=$?
        {
            echo "   $options"
            grep -E '^stat::(number_of_executed_units|average_exec_per_sec)' "$log" || true
        } >>"build-fuzz/$name.summary"
        if [ "$status" -ne 0 ]; then
            {
                tail -n 60 "$log"
                echo "$name failed"
            } >>"build-fuzz/$name.summary"
            touch "build-fuzz/$name.failed"
            return 1
        fi
    done
}

# A fuzzer keeps one core busy: as many targets at once as there are cores, each its full time.
targets=()
for target in build-fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] && targets+=("$target")
done
rm -f build-fuzz/*.failed
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do
        wait -n || true # a failure leaves its mark, read below
    done
    fuzz_target "$target" &
done
wait
status=0
for target in "${targets[@]}"; do
    name=$(basename "$target")
    cat "build-fuzz/$name.summary"
    [ ! -e "build-fuzz/$name.failed" ] || status=1
done
exit $status
