// Any UTF-16 text with either separator: nothing escapes, three numbers are finite, and a box read
// from the text is read the same from a copy with words before and after it. The words before it end
// in a colon, which opens a value: after a bare word a number may be a label, and reads otherwise.
// The words after it start with a dash, not a unit: a unit there could complete a triple whose first
// numbers carry one.
#include "DimensionReader.h"
#include "FuzzText.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const char16_t separator = (data[0] & 1) != 0 ? u',' : u'.';
    const std::u16string text = Utf16FromBytes(data + 1, size - 1);
    const tarnel::TBoxReading box = tarnel::ReadBoxDimensions(text, separator);
    if (box.Status == tarnel::TBoxReadStatus::ThreeNumbers &&
        (!std::isfinite(box.Length) || !std::isfinite(box.Width) || !std::isfinite(box.Height))) {
        std::abort();
    }
    const tarnel::TBoxReading framed = tarnel::ReadBoxDimensions(u"Ящик: " + text + u" — конец", separator);
    if (framed.Status != box.Status) {
        std::abort();
    }
    return 0;
}
