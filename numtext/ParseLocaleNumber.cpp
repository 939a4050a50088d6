#include "numtext/NumberScanner.h"
#include "numtext/NumberText.h"

namespace tarnel {

double ParseLocaleNumber(std::u16string_view text, char16_t decimalSeparator) {
    const TNumberSyntax entry{.DecimalMark = decimalSeparator,
                              .LoneMarkIsZero = true,
                              .Exponent = TNumberSyntax::TExponent::DigitsOptionalBelow500};
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ') {
        ++i;
    }
    const TScannedNumber number = ScanNumber(text, i, entry);
    i = number.End;
    while (i < text.size() && text[i] == u' ') {
        ++i;
    }
    if (number.Status == TScanStatus::NoNumber || i != text.size()) {
        throw TConversionError(text);
    }
    switch (number.Status) {
    case TScanStatus::Ok:
        return number.Value;
    case TScanStatus::BeyondDouble:
        throw TOverflowError();
    case TScanStatus::NoNumber:
    case TScanStatus::BeyondExtended:
        break;
    }
    throw TConversionError(text);
}

} // namespace tarnel
