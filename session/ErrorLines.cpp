/*
 * Chooses the Russian line that tells the user which input to change, for an unreadable entry, a
 * paste that overflows or a fault in the calculation. The first two turn an enum value into an
 * index for the quantity's name, which works only while the enums keep the same order; the
 * assertions guard that. FaultLine works back from the fault, the inputs and how far the result
 * got.
 */
#include "ErrorLines.h"

#include "CalculatorSession.h"
#include "ErrorTexts.h"
#include "Quantities.h"

namespace tarnel::session {

// The entries in the order of TEntry, which is that of the quantities they name.
static_assert(static_cast<std::size_t>(TEntry::NetMass) ==
              static_cast<std::size_t>(texts::TQuantity::NetMass));
// PasteOverflowLine casts a TBoxField straight to a TQuantity, so the two must agree as well.
static_assert(static_cast<std::size_t>(TBoxField::NetMass) ==
              static_cast<std::size_t>(texts::TQuantity::NetMass));
static_assert(texts::EntryNumberWords.size() == EntryCount);

std::u16string EntryErrorLine(TEntry entry, TNumberStatus status, char16_t decimalSeparator) {
    const auto k = static_cast<std::size_t>(entry);
    return texts::EntryNumberLine(texts::Quantity(static_cast<texts::TQuantity>(k)).Short,
                                  status == TNumberStatus::Overflow, texts::EntryNumberWords[k],
                                  decimalSeparator);
}

std::u16string PasteOverflowLine(TBoxField field) {
    return texts::PasteTooLargeLine(texts::Quantity(static_cast<texts::TQuantity>(field)).Short);
}

std::u16string FaultLine(const TBoxInput& input, const TBoardResult& result) {
    switch (result.Fault) {
    case TFault::None:
        return {};
    case TFault::InvalidOperation:
        return texts::Concat({texts::LengthAndWidthZero, texts::ShapeFactorUndefined});
    case TFault::DivisionByZero:
        // The order decides which cause is named. Width 0 is tested first; then a length of 600
        // with a width of -600 gives a sum of zero; with both ruled out, the height is blamed.
        if (input.Width == 0) {
            return texts::Concat({texts::WidthZero, texts::ShapeFactorUndefined});
        }
        if (input.Length == -input.Width) {
            return texts::Concat({texts::LengthPlusWidthZero, texts::ShapeFactorUndefined});
        }
        return texts::Concat({texts::HeightZero, texts::ShapeFactorUndefined});
    case TFault::Overflow:
        break;
    }
    // Reached for an overflow. Produced tells how far the calculation got, so the first result
    // missing is the one that overflowed: the force, then the stack load, then the shape factor.
    if (result.Produced < step::StackLoad) {
        return std::u16string(result.Produced < step::CompressionForce ? texts::ForceOverflows
                                                                       : texts::StackLoadOverflows);
    }
    return std::u16string(texts::ShapeFactorOverflows);
}

} // namespace tarnel::session
