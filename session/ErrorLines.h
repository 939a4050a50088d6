#pragma once

#include "BoardTypes.h"
#include "DimensionReader.h"
#include "NumberText.h"

#include <string>

namespace tarnel::session {

enum class TEntry : std::size_t;

// The Russian line put above a calculator's message, so that whoever reads it knows what to change:
// the entry and what to type into it ("Длина: введите число миллиметров, например 600 или 600,5.").
std::u16string EntryErrorLine(TEntry entry, TNumberStatus status, char16_t decimalSeparator);

// The same for a fault that stopped the calculation: the inputs that cause it.
std::u16string FaultLine(const TBoxInput& input, const TBoardResult& result);

// The same for a paste that stopped at a number beyond the double range: which one it was, and that
// nothing was pasted.
std::u16string PasteOverflowLine(TBoxField field);

} // namespace tarnel::session
