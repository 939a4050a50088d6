// Any UTF-16 text with either separator: only the two documented errors may escape.
#include "FuzzText.h"
#include "numtext/NumberText.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const char16_t separator = (data[0] & 1) != 0 ? u',' : u'.';
    const std::u16string text = Utf16FromBytes(data + 1, size - 1);
    try {
        const double value = tarnel::ParseLocaleNumber(text, separator);
        if (!std::isfinite(value)) {
            std::abort();
        }
    } catch (const tarnel::TConversionError&) {
    } catch (const tarnel::TOverflowError&) {
    }
    return 0;
}
