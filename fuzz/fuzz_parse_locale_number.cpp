// Any UTF-16 text with either separator: a status, never an exception, and a finite value when it is
// Ok. On full-stop text the value is what the C library's correctly rounded strtold gives, rounded
// to double, whenever the text is one that strtold reads the same way.
#include "FuzzText.h"
#include "NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The text as plain ASCII for strtold, or nothing when it holds what strtold would read otherwise
// (hex, "inf", "nan", other spaces).
bool AsStrtoldText(const std::u16string& text, std::string& out) {
    for (const char16_t c : text) {
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'+' || c == u'-' || c == u'e' || c == u'E' ||
              c == u' ')) {
            return false;
        }
        out += static_cast<char>(c);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const char16_t separator = (data[0] & 1) != 0 ? u',' : u'.';
    const std::u16string text = Utf16FromBytes(data + 1, size - 1);
    const tarnel::TParsedNumber number = tarnel::ParseLocaleNumber(text, separator);
    if (number.Status == tarnel::TNumberStatus::Ok && !std::isfinite(number.Value)) {
        std::abort();
    }
    std::string ascii;
    if (separator != u'.' || number.Status != tarnel::TNumberStatus::Ok || !AsStrtoldText(text, ascii) ||
        ascii.size() > 4000) {
        return 0;
    }
    // Only texts whose mantissa and exponent are both complete: strtold stops at "2e" and the like,
    // where the entry reads the letter as an empty exponent.
    const char last =
        ascii.find_last_not_of(' ') == std::string::npos ? ' ' : ascii[ascii.find_last_not_of(' ')];
    if (last == 'e' || last == 'E' || last == '+' || last == '-') {
        return 0;
    }
    errno = 0;
    char* end = nullptr;
    const long double reference = std::strtold(ascii.c_str(), &end);
    while (*end == ' ') {
        ++end;
    }
    if (*end != '\0' || errno == ERANGE || std::fabs(reference) > 1e300L) {
        return 0; // read differently, or near the ranges' edges where the entry rules differ
    }
    if (static_cast<double>(reference) != number.Value) {
        std::abort();
    }
    return 0;
}
