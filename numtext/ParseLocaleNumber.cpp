#include "NumberScanner.h"
#include "NumberText.h"

namespace tarnel {

TParsedNumber ParseLocaleNumber(std::u16string_view text, char16_t decimalSeparator) {
    return ParseNumberText(text, EntrySyntax(decimalSeparator));
}

namespace {

template <class Char>
TParsedNumber ParseWholeText(std::basic_string_view<Char> text, const TNumberSyntax& syntax) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == Char{' '}) {
        ++i;
    }
    const TScannedNumber number = ScanNumber(text, i, syntax);
    i = number.End;
    while (i < text.size() && text[i] == Char{' '}) {
        ++i;
    }
    if (i != text.size()) {
        return {0, TNumberStatus::NotANumber};
    }
    switch (number.Status) {
    case TScanStatus::Ok:
        return {number.Value, TNumberStatus::Ok};
    case TScanStatus::BeyondDouble:
        return {0, TNumberStatus::Overflow};
    case TScanStatus::NoNumber:
    case TScanStatus::BeyondExtended:
        break;
    }
    return {0, TNumberStatus::NotANumber};
}

} // namespace

TParsedNumber ParseNumberText(std::u16string_view text, const TNumberSyntax& syntax) {
    return ParseWholeText(text, syntax);
}

TParsedNumber ParseNumberText(std::string_view asciiText, const TNumberSyntax& syntax) {
    return ParseWholeText(asciiText, syntax);
}

} // namespace tarnel
