// Number text against the C library on the same values, side by side in one run.
#include "DimensionReader.h"
#include "NumberText.h"

#include <benchmark/benchmark.h>

#include <cmath>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Values of the sizes the window shows: forces, loads, table values, and a spread of magnitudes.
const std::vector<double>& Values() {
    static const std::vector<double> values = [] {
        std::mt19937_64 random(9142);
        std::uniform_real_distribution<double> mantissa(1, 10);
        std::uniform_int_distribution<int> exponent(-12, 12);
        std::vector<double> out;
        for (int k = 0; k < 4096; ++k) {
            out.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
        }
        return out;
    }();
    return values;
}

std::vector<std::string> CTexts() {
    std::vector<std::string> texts;
    for (const double v : Values()) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.15G", v);
        texts.emplace_back(buffer);
    }
    return texts;
}

std::vector<std::u16string> Utf16Texts() {
    std::vector<std::u16string> texts;
    for (const std::string& text : CTexts()) {
        texts.emplace_back(text.begin(), text.end());
    }
    return texts;
}

void FormatGeneral(benchmark::State& state) {
    for (auto _ : state) {
        for (const double v : Values()) {
            benchmark::DoNotOptimize(tarnel::FormatGeneral(v, u','));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Values().size()));
}
BENCHMARK(FormatGeneral);

void Snprintf15G(benchmark::State& state) {
    char buffer[40];
    for (auto _ : state) {
        for (const double v : Values()) {
            benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.15G", v));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Values().size()));
}
BENCHMARK(Snprintf15G);

void ParseLocaleNumber(benchmark::State& state) {
    const std::vector<std::u16string> texts = Utf16Texts();
    for (auto _ : state) {
        for (const std::u16string& text : texts) {
            benchmark::DoNotOptimize(tarnel::ParseLocaleNumber(text, u'.'));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(ParseLocaleNumber);

void Strtod(benchmark::State& state) {
    const std::vector<std::string> texts = CTexts();
    for (auto _ : state) {
        for (const std::string& text : texts) {
            benchmark::DoNotOptimize(std::strtod(text.c_str(), nullptr));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(Strtod);

enum TClipboardShape { OneRunOfDigits = 1, WordsThenNumbers = 2 };

// Long clipboard texts, each read to its end: one run of digits (the first number, read in full
// once, then no other), or words with the three numbers at the very end (scanned).
std::u16string ClipboardText(std::size_t bytes, TClipboardShape shape) {
    std::u16string text;
    text.reserve(bytes);
    if (shape == WordsThenNumbers) {
        const std::u16string numbers = u"300x200x150";
        text.assign(bytes - numbers.size(), u'я');
        return text + numbers;
    }
    text.assign(bytes, u'7');
    text[0] = u'0';
    text[1] = u'.'; // a fraction, so that every digit counts and nothing overflows
    return text;
}

void ReadBoxDimensions(benchmark::State& state) {
    const std::u16string text =
        ClipboardText(static_cast<std::size_t>(state.range(0)), static_cast<TClipboardShape>(state.range(1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarnel::ReadBoxDimensions(text, u','));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ReadBoxDimensions)
    ->ArgNames({"chars", "shape"})
    ->ArgsProduct({{1 << 20, 10 << 20}, {OneRunOfDigits, WordsThenNumbers}})
    ->Unit(benchmark::kMillisecond);

// What a paste usually holds: one short line naming a box. A long text of short numbers is read to
// its end, for a second box and for the mass.
void ReadShortBoxText(benchmark::State& state) {
    const std::u16string text = u"Ящик 600,5х400х300 мм";
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarnel::ReadBoxDimensions(text, u','));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ReadShortBoxText);

} // namespace

BENCHMARK_MAIN();
