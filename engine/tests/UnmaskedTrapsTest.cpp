// The engine on platforms whose runtime unmasks the FPU's traps: the same results, and no SIGFPE.
#include "CalculateBoard.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <limits>
#include <vector>

// A namespace of its own: these constants are the engine tests' other files' names too.
namespace tarnel::unmasked_traps {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// The largest finite double: doubling it already leaves the double range.
constexpr double kHuge = std::numeric_limits<double>::max();
const double kQuietNaN = std::numeric_limits<double>::quiet_NaN();
// Unlike a quiet NaN, a signalling one raises invalid operation as soon as arithmetic uses it.
const double kSignallingNaN = std::numeric_limits<double>::signaling_NaN();

#ifdef __GLIBC__
// Unmasks invalid operation, division by zero and overflow for its lifetime.
class TUnmaskedTraps {
public:
    TUnmaskedTraps() {
        // Flags left by earlier code are cleared first, because on the x87 unit a flag already set
        // would trap at the next floating-point instruction once unmasked.
        std::feclearexcept(FE_ALL_EXCEPT);
        // Inexact stays masked, as ordinary rounding raises it all the time; underflow stays
        // masked too.
        feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    }
    // Masks every exception instead of restoring an earlier mask, so an inner object would end the
    // effect of an outer one.
    ~TUnmaskedTraps() { fedisableexcept(FE_ALL_EXCEPT); }
    // A copy's destructor would mask the traps while the original is still in use.
    TUnmaskedTraps(const TUnmaskedTraps&) = delete;
    TUnmaskedTraps& operator=(const TUnmaskedTraps&) = delete;
};
#endif

// Builds every combination of 13 values for each side, 10 masses and 5 stack counts: 13 x 13 x 13
// x 10 x 5 = 109850 inputs. Only the glibc branch of the test calls it, hence the attribute.
[[maybe_unused]] std::vector<TBoxInput> SpecialInputs() {
    const double sides[] = {400,   250,    0,    -0.0,  -300,      1e-320,        1e200,
                            kHuge, -kHuge, kInf, -kInf, kQuietNaN, kSignallingNaN};
    const double masses[] = {3, 25, 0, -3, 1e307, kHuge, kInf, -kInf, kQuietNaN, kSignallingNaN};
    const std::int32_t stacks[] = {std::numeric_limits<std::int32_t>::min(), 0, 1, 8,
                                   std::numeric_limits<std::int32_t>::max()};
    std::vector<TBoxInput> inputs;
    for (const double length : sides) {
        for (const double width : sides) {
            for (const double height : sides) {
                for (const double mass : masses) {
                    for (const std::int32_t stack : stacks) {
                        // The type alternates with the index. As there are five stack counts, an
                        // odd number, each count gets the other board type at the next mass.
                        const bool five = inputs.size() % 2 != 0;
                        inputs.push_back({length, width, height, mass, TStorageTerm::NotSpecified, stack,
                                          five ? TBoardType::FiveLayer : TBoardType::ThreeLayer});
                    }
                }
            }
        }
    }
    return inputs;
}

[[maybe_unused]] bool SameResult(const TBoardResult& a, const TBoardResult& b) {
    return a == b;
}

TEST(CalculateBoardUnderUnmaskedTraps, GivesTheSameResultsAndRaisesNothing) {
#ifndef __GLIBC__
    GTEST_SKIP() << "unmasking traps needs glibc's feenableexcept";
#else
    const std::vector<TBoxInput> inputs = SpecialInputs();
    std::vector<TBoardResult> masked;
    masked.reserve(inputs.size());
    // The reference results are computed before any trap is unmasked.
    for (const TBoxInput& input : inputs) {
        masked.push_back(CalculateBoard(input));
    }
    std::vector<TBoardResult> unmasked;
    unmasked.reserve(inputs.size());
    {
        // A trapped exception ends the test program with SIGFPE.
        const TUnmaskedTraps traps;
        // The enclosing block ends the guard's life right after this loop, so the comparisons
        // below run with the traps masked again.
        for (const TBoxInput& input : inputs) {
            unmasked.push_back(CalculateBoard(input));
        }
    }
    std::size_t faults = 0;
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        const TBoxInput& in = inputs[k];
        ASSERT_TRUE(SameResult(masked[k], unmasked[k]))
            << in.Length << " " << in.Width << " " << in.Height << " " << in.NetMass << " " << in.StackCount;
        faults += masked[k].Fault != TFault::None;
    }
    // Both kinds of input must occur: if none or all of them faulted, equal results would say
    // little about the other path.
    EXPECT_GT(faults, 0u);
    EXPECT_LT(faults, inputs.size());
#endif
}

// Fixes which fault is reported and how many steps were produced before it. An infinite mass is an
// invalid operation for one box, where it meets zero boxes above the first, but an overflow for 8.
// Faults from the mass leave 0 steps, those from length or width leave 2. Infinite height is the
// only case here that completes all 6, and a NaN length with zero width counts as a division by
// zero.
TEST(CalculateBoardUnderUnmaskedTraps, NonFiniteInputsGiveTheirFaults) {
    struct {
        TBoxInput Input;
        TFault Fault;
        int Produced;
    } const cases[] = {
        {{400, 300, 250, kInf, TStorageTerm::NotSpecified, 1, TBoardType::ThreeLayer},
         TFault::InvalidOperation,
         0},
        {{400, 300, 250, kInf, TStorageTerm::NotSpecified, 8, TBoardType::ThreeLayer}, TFault::Overflow, 0},
        {{400, 300, 250, kSignallingNaN, TStorageTerm::NotSpecified, 8, TBoardType::ThreeLayer},
         TFault::InvalidOperation,
         0},
        {{kInf, kInf, 250, 3, TStorageTerm::NotSpecified, 8, TBoardType::ThreeLayer},
         TFault::InvalidOperation,
         2},
        {{kInf, 300, 250, 3, TStorageTerm::NotSpecified, 8, TBoardType::ThreeLayer},
         TFault::InvalidOperation,
         2},
        {{400, 300, kInf, 3, TStorageTerm::NotSpecified, 8, TBoardType::ThreeLayer}, TFault::None, 6},
        {{400, kInf, 250, 3, TStorageTerm::NotSpecified, 8, TBoardType::ThreeLayer},
         TFault::InvalidOperation,
         2},
        {{0, kInf, 250, 3, TStorageTerm::NotSpecified, 8, TBoardType::ThreeLayer},
         TFault::InvalidOperation,
         2},
        {{kQuietNaN, 0, 250, 3, TStorageTerm::NotSpecified, 8, TBoardType::ThreeLayer},
         TFault::DivisionByZero,
         2},
    };
#ifdef __GLIBC__
    // Declared after the table, so that the signalling NaN is copied into it while traps are still
    // masked. Without glibc the same faults are expected, only with the masks left as they were.
    const TUnmaskedTraps traps;
#endif
    for (const auto& c : cases) {
        const TBoardResult r = CalculateBoard(c.Input);
        EXPECT_EQ(r.Fault, c.Fault) << c.Input.Length << " " << c.Input.Width << " " << c.Input.Height;
        EXPECT_EQ(r.Produced, c.Produced) << c.Input.Length << " " << c.Input.Width << " " << c.Input.Height;
    }
}

} // namespace
} // namespace tarnel::unmasked_traps
