// Any UTF-16 text: only the overflow error may escape, and the three values are finite.
#include "FuzzText.h"
#include "numtext/DimensionReader.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = Utf16FromBytes(data, size);
    try {
        const tarnel::TBoxDimensions box = tarnel::ReadBoxDimensions(text);
        if (!std::isfinite(box.Length) || !std::isfinite(box.Width) || !std::isfinite(box.Height)) {
            std::abort();
        }
    } catch (const tarnel::TOverflowError&) {
    }
    return 0;
}
