// For a finite double v, what the window shows for v reads back as a value shown the same way.
#include "NumberText.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9) {
        return 0;
    }
    double value = 0;
    std::memcpy(&value, data + 1, sizeof value);
    if (!std::isfinite(value)) {
        return 0;
    }
    const char16_t separator = (data[0] & 1) != 0 ? u',' : u'.';
    const std::u16string shown = tarnel::FormatGeneral(value, separator);
    const tarnel::TParsedNumber back = tarnel::ParseLocaleNumber(shown, separator);
    if (back.Status == tarnel::TNumberStatus::Overflow) {
        // Only values whose 15 digits round past the largest double (1,79769313486232E308) cannot be
        // read back.
        if (std::fabs(value) < 1.797693134862315e308) {
            std::abort();
        }
    } else if (back.Status != tarnel::TNumberStatus::Ok ||
               tarnel::FormatGeneral(back.Value, separator) != shown) {
        std::abort();
    }
    return 0;
}
