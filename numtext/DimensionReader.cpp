#include "numtext/DimensionReader.h"

#include "numtext/NumberScanner.h"

#include <algorithm>

namespace tarnel {

namespace {

std::size_t NextDigit(std::u16string_view text, std::size_t from) {
    return static_cast<std::size_t>(
        std::find_if(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), IsDigit) - text.begin());
}

} // namespace

TBoxReading ReadBoxDimensions(std::u16string_view text, char16_t decimalSeparator) {
    const TNumberSyntax clipboard = ClipboardSyntax(decimalSeparator);
    TBoxReading reading;
    double* const values[] = {&reading.Length, &reading.Width, &reading.Height};
    std::size_t position = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        std::size_t start = NextDigit(text, position);
        if (start == text.size()) {
            reading.Status = TBoxReadStatus::FewerThanThree;
            return reading;
        }
        if (k == 0) {
            // ".5" and "-300" begin before their first digit.
            if (start > 0 && text[start - 1] == u'.') {
                --start;
            }
            if (start > 0 && (text[start - 1] == u'-' || text[start - 1] == u'+')) {
                --start;
            }
        }
        const TScannedNumber number = ScanNumber(text, start, clipboard);
        if (number.Status != TScanStatus::Ok) {
            reading.Status = TBoxReadStatus::Overflow;
            return reading;
        }
        *values[k] = number.Value;
        position = number.End;
    }
    reading.Status = TBoxReadStatus::ThreeNumbers;
    return reading;
}

} // namespace tarnel
