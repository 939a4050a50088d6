// tarnel-batch throughput: rows per second through the whole reader, calculation and writer.
#include "BatchRun.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

// The columns repeat with different periods, so a whole row recurs only after 1,818,000 rows: row
// 400 has row 0's length of 200 again, but a width of 300.
std::string BoxList(int rows) {
    std::string text = "length,width,height,net_mass,storage_term,stack_count,board_type\n";
    for (int k = 0; k < rows; ++k) {
        text += std::to_string(200 + k % 400) + "," + std::to_string(150 + k % 250) + ",250.5," +
                std::to_string(1 + k % 45) + "," + std::to_string(k % 3) + "," + std::to_string(k % 101) +
                "," + std::to_string(k % 2) + "\n";
    }
    return text;
}

void BatchRows(benchmark::State& state) {
    const std::string input = BoxList(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A run reads its input to the end, so each iteration needs fresh streams; making them is
        // part of the time measured.
        std::istringstream in(input);
        std::ostringstream out;
        std::ostringstream errors;
        benchmark::DoNotOptimize(tarnel::batch::RunBatch({}, in, out, errors));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BatchRows)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
