#!/usr/bin/env bash
# Builds the benchmarks in Release, runs them, and prints each measure against its yardstick in
# the same run: the calculation against the same formulas on the x87 unit, the number reader against
# strtod, tarnel-batch against an awk pass-through of its input and a copy of its output. Then the
# journal at a million entries. Benchmarks' own options (--benchmark_filter=...) go to every program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh ci
cmake --preset bench
cmake --build --preset bench --target numtext_bench calculate_bench journal_bench tarnel-batch
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

build-bench/bench/calculate_bench --benchmark_out="$results/calculate.json" --benchmark_out_format=json "$@"
build-bench/bench/numtext_bench --benchmark_out="$results/numtext.json" --benchmark_out_format=json "$@"

# tarnel-batch over ten thousand rows and a million, as a user runs it on a file, against awk
# copying the same file: the least any program that reads and writes every line spends. The best of
# three runs each.
python3 - "$results" <<'PYTHON'
import sys
for name, rows in (("boxes.csv", 1_000_000), ("boxes-10k.csv", 10_000)):
    with open(f"{sys.argv[1]}/{name}", "w") as out:
        out.write("length,width,height,net_mass,storage_term,stack_count,board_type\n")
        for k in range(rows):
            out.write(f"{200 + k % 400},{150 + k % 250},250.5,{1 + k % 45},{k % 3},{k % 101},{k % 2}\n")
PYTHON
# best FILE COMMAND...: the best time of three runs of COMMAND, each writing FILE anew (none: -),
# as awk's copy into /dev/null frees nothing: replacing the last run's 240 MB would add the freeing
# of its pages, 25-150 ms here.
best() {
    local file=$1 best_time=
    shift
    for _ in 1 2 3; do
        if [ "$file" != - ]; then rm -f "$file"; fi
        local start end
        start=$(date +%s%N)
        "$@" >/dev/null
        end=$(date +%s%N)
        local took=$(((end - start) / 1000))
        if [ -z "$best_time" ] || [ "$took" -lt "$best_time" ]; then best_time=$took; fi
    done
    echo "$best_time"
}
# On the last core: the first often takes the system's interrupts.
first=$(python3 -c 'import os; print(sorted(os.sched_getaffinity(0))[-1])')
batch=(build-bench/batch/tarnel-batch "$results/boxes.csv" -o "$results/out.csv")
one_us=$(best "$results/out.csv" taskset -c "$first" "${batch[@]}" 2>/dev/null)
small_us=$(best "$results/out.csv" taskset -c "$first" build-bench/batch/tarnel-batch "$results/boxes-10k.csv" \
    -o "$results/out.csv" 2>/dev/null)
# The yardsticks run on the same core: this host's cores differ in speed by half and more.
awk_us=$(best - taskset -c "$first" awk -F, '{ print }' "$results/boxes.csv")
small_awk_us=$(best - taskset -c "$first" awk -F, '{ print }' "$results/boxes-10k.csv")
# The same run into /dev/null, where awk writes: the rows' work without the file system's.
null_us=$(best - taskset -c "$first" build-bench/batch/tarnel-batch "$results/boxes.csv" -o /dev/null 2>/dev/null)
# Writing the output alone: its 240 bytes a row against the input's 24, copied into a new file.
"${batch[@]}" 2>/dev/null
mv "$results/out.csv" "$results/made.csv"
cat_us=$(best "$results/copy.csv" taskset -c "$first" sh -c 'cat "$1" > "$2"' sh "$results/made.csv" "$results/copy.csv")

python3 - "$results" "$one_us" "$small_us" "$awk_us" "$small_awk_us" "$cat_us" "$null_us" <<'PYTHON'
import json, sys
folder = sys.argv[1]
one_us, small_us, awk_us, small_awk_us, cat_us, null_us = (int(a) for a in sys.argv[2:])
def times(name):
    # A filter that matches none of a program's benchmarks leaves its file empty.
    with open(f"{folder}/{name}.json") as f:
        text = f.read()
    runs = json.loads(text)["benchmarks"] if text.strip() else []
    return {r["name"]: r["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6}[r["time_unit"]] for r in runs
            if r.get("run_type", "iteration") == "iteration"}
calc, text = times("calculate"), times("numtext")
rows = []
# Each measure with its yardstick, where a filter let both run.
def compare(name, ours, measured, scale, yardstick, theirs, goal):
    if ours in measured and theirs in measured:
        rows.append((name, measured[ours] / scale, yardstick, measured[theirs] / scale, goal))
# Half the last x87 build's engine, which took 52-66 times its formulas on the x87 unit.
compare("CalculateBoard, ns a box", "CalculateBoard", calc, 1, "the formulas on the x87 unit",
        "FormulasOnTheX87Unit", "26-33")
# Each of these reads or writes the same set of numbers once an iteration.
compare("ParseLocaleNumber, us a set", "ParseLocaleNumber", text, 1e3, "strtod", "Strtod", "0.5")
compare("FormatGeneral, us a set", "FormatGeneral", text, 1e3, "snprintf %.15G", "Snprintf15G", "-")
rows.append(("tarnel-batch, 10,000 rows, ms", small_us / 1e3, "awk pass-through", small_awk_us / 1e3, "5"))
rows.append(("tarnel-batch, 1,000,000 rows, ms", one_us / 1e3, "awk pass-through", awk_us / 1e3, "12"))
rows.append(("  the same", one_us / 1e3, "cat of its output to a file", cat_us / 1e3, "-"))
rows.append(("  on 1 core into /dev/null", null_us / 1e3, "awk pass-through", awk_us / 1e3, "-"))
print()
print(f"{'measure':34} {'time':>10}   {'yardstick':30} {'time':>10} {'ratio':>7} {'goal':>6}")
for name, ours, yardstick, theirs, goal in rows:
    print(f"{name:34} {ours:10.1f}   {yardstick:30} {theirs:10.1f} {ours / theirs:7.2f} {goal:>6}")
print(f"tarnel-batch, M rows/s on 1 core: {1e6 / (one_us / 1e6) / 1e6:.2f}")
PYTHON

build-bench/bench/journal_bench "$@"
