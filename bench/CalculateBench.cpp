// One calculation of the board, and its arithmetic alone in the software extended type against the
// x87 unit's hardware extended type, side by side.
#include "CalculateBoard.h"
#include "SoftwareExtended.h"

#include <benchmark/benchmark.h>

#include <cfloat>
#include <random>
#include <vector>

namespace {

// The fixed seed gives every benchmark here the same 200,000 boxes, so their times compare like
// with like.
std::vector<tarnel::TBoxInput> Boxes() {
    std::mt19937 random(9142);
    std::uniform_real_distribution<double> side(100, 1200);
    std::uniform_real_distribution<double> mass(0.5, 40);
    std::uniform_int_distribution<int> stack(1, 100);
    std::vector<tarnel::TBoxInput> boxes;
    for (int k = 0; k < 200'000; ++k) {
        boxes.push_back({side(random), side(random), side(random), mass(random),
                         static_cast<tarnel::TStorageTerm>(k % 3), stack(random),
                         static_cast<tarnel::TBoardType>(k % 2)});
    }
    return boxes;
}

void CalculateBoard(benchmark::State& state) {
    const std::vector<tarnel::TBoxInput> boxes = Boxes();
    std::size_t k = 0;
    for (auto _ : state) {
        // The remainder starts again at the first box after the last, however many iterations the
        // library asks for.
        benchmark::DoNotOptimize(tarnel::CalculateBoard(boxes[k++ % boxes.size()]));
    }
}
BENCHMARK(CalculateBoard);

// The force and the shape factor, as the engine computes them.
template <typename T, typename FromDouble> double Formulas(const tarnel::TBoxInput& box, FromDouble extend) {
    const T l = extend(box.Length), w = extend(box.Width), h = extend(box.Height);
    // A stack of one box gives a force of 0. For a mass of 3 and a stack of 8 it is 9.81 x 1.85 x
    // 3 x 7, about 381.1.
    const T force = extend(9.81) * extend(1.85) * extend(box.NetMass) * extend(box.StackCount - 1.0);
    // For a box of 400 x 300 x 250 the terms are 120000 / 1400 / 10, 400 / 300 and 300 / 250, in
    // sum about 11.1.
    const T f = ((l * w) / (extend(2) * (l + w))) / extend(10) + l / w + w / h;
    // The comparison uses both results, so neither calculation can be dropped as unused.
    return static_cast<double>(force > f ? 1 : 0);
}

void FormulasInSoftware(benchmark::State& state) {
    const std::vector<tarnel::TBoxInput> boxes = Boxes();
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Formulas<tarnel::TExtended>(
            boxes[k++ % boxes.size()], [](double x) { return tarnel::TExtended::FromDouble(x); }));
    }
}
BENCHMARK(FormulasInSoftware);

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
// Compiled only where long double has a 64-bit significand; elsewhere the two types would differ
// in precision and the times would not compare.
void FormulasOnTheX87Unit(benchmark::State& state) {
    const std::vector<tarnel::TBoxInput> boxes = Boxes();
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Formulas<long double>(boxes[k++ % boxes.size()],
                                                       [](double x) { return static_cast<long double>(x); }));
    }
}
BENCHMARK(FormulasOnTheX87Unit);
#endif

} // namespace

BENCHMARK_MAIN();
