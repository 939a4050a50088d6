#pragma once

#include "BoardTypes.h"

#include <array>
#include <string_view>

namespace tarnel {

// Coefficient for each storage term, indexed by TStorageTerm.
inline constexpr std::array<double, 3> StorageFactor{
    1.6,  // до 30 дней
    1.65, // 31-100 дней
    1.85, // не оговорен
};

// Computes the six results in order: compression force, stack load, edge crush, burst, crease tear,
// grade. Formulas run in the software 80-bit extended type, rounding to nearest, so the results are
// the same bits on every platform and whatever the caller set in the FPU; the force, the stack
// load and the shape factor are rounded to double when complete.
//
// Never throws, and raises no floating-point exception: NaN and infinite inputs (signalling NaNs
// too) and zero divisors are classified by the type's own results. A fault stops the calculation and is
// returned in `Fault`, with `Produced` counting the results made before it:
//  - a force, stack load or shape factor beyond the double range: Overflow at that step;
//  - Length + Width = 0 in the shape factor: InvalidOperation when both are 0, else DivisionByZero;
//    Width = 0 or Height = 0: DivisionByZero (Produced is step::StackLoad in these cases);
//  - a NaN where a finished value should be (from NaN or infinite inputs): InvalidOperation;
//  - a StorageTerm outside 0-2 or a BoardType outside 0-1: InvalidOperation with nothing produced, since
//    no table holds a value for them.
TBoardResult CalculateBoard(const TBoxInput& input);

// The message shown for a fault: "Floating point division by zero", "Invalid floating point
// operation" or "Floating point overflow"; empty for TFault::None.
std::string_view FaultMessage(TFault fault);

} // namespace tarnel
