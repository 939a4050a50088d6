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

# tarnel-batch over a million rows, as a user runs it on a file, against awk copying the same file:
# the least any program that reads and writes every line spends. The best of three runs each.
python3 - "$results/boxes.csv" <<'PYTHON'
import sys
with open(sys.argv[1], "w") as out:
    out.write("length,width,height,net_mass,storage_term,stack_count,board_type\n")
    for k in range(1_000_000):
        out.write(f"{200 + k % 400},{150 + k % 250},250.5,{1 + k % 45},{k % 3},{k % 101},{k % 2}\n")
PYTHON
best() {
    local best_time=
    for _ in 1 2 3; do
        local start end
        start=$(date +%s%N)
        "$@" >/dev/null
        end=$(date +%s%N)
        local took=$(((end - start) / 1000))
        if [ -z "$best_time" ] || [ "$took" -lt "$best_time" ]; then best_time=$took; fi
    done
    echo "$best_time"
}
batch_us=$(best build-bench/batch/tarnel-batch "$results/boxes.csv" -o "$results/out.csv")
awk_us=$(best awk -F, '{ print }' "$results/boxes.csv")
# Writing the output alone: its 240 bytes a row against the input's 24, copied into a new file.
cat_us=$(best sh -c 'cat "$1" > "$2"' sh "$results/out.csv" "$results/copy.csv")

python3 - "$results" "$batch_us" "$awk_us" "$cat_us" <<'PYTHON'
import json, sys
folder, batch_us, awk_us, cat_us = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
def times(name):
    with open(f"{folder}/{name}.json") as f:
        runs = json.load(f)["benchmarks"]
    return {r["name"]: r["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6}[r["time_unit"]] for r in runs
            if r.get("run_type", "iteration") == "iteration"}
calc, text = times("calculate"), times("numtext")
rows = []
if "FormulasOnTheX87Unit" in calc:
    # Half the last x87 build's engine, which took 52-66 times its formulas on the x87 unit.
    rows.append(("CalculateBoard, ns a box", calc["CalculateBoard"], "the formulas on the x87 unit",
                 calc["FormulasOnTheX87Unit"], "26-33"))
# Each of these reads or writes the same set of numbers once an iteration.
rows.append(("ParseLocaleNumber, us a set", text["ParseLocaleNumber"] / 1e3, "strtod", text["Strtod"] / 1e3, "0.5"))
rows.append(("FormatGeneral, us a set", text["FormatGeneral"] / 1e3, "snprintf %.15G", text["Snprintf15G"] / 1e3,
             "-"))
rows.append(("tarnel-batch, 1,000,000 rows, ms", batch_us / 1e3, "awk pass-through", awk_us / 1e3, "8"))
rows.append(("", batch_us / 1e3, "cat of its output to a file", cat_us / 1e3, "-"))
print()
print(f"{'measure':34} {'time':>10}   {'yardstick':30} {'time':>10} {'ratio':>7} {'goal':>6}")
for name, ours, yardstick, theirs, goal in rows:
    print(f"{name:34} {ours:10.1f}   {yardstick:30} {theirs:10.1f} {ours / theirs:7.2f} {goal:>6}")
print(f"tarnel-batch: {1e6 / (batch_us / 1e6) / 1e6:.2f} M rows/s")
PYTHON

build-bench/bench/journal_bench "$@"
