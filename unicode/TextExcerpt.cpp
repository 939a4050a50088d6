#include "TextExcerpt.h"

namespace tarnel {

std::string HexByte(unsigned char byte) {
    constexpr char digits[] = "0123456789ABCDEF";
    return {'0', 'x', digits[byte >> 4], digits[byte & 0xF]};
}

std::string TextExcerpt(std::string_view text) {
    constexpr std::size_t kShownCharacters = 40;
    std::string out;
    std::size_t characters = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto byte = static_cast<unsigned char>(text[k]);
        const bool continuation = (byte & 0xC0) == 0x80;
        if (!continuation && characters++ == kShownCharacters) {
            out += "…";
            break;
        }
        switch (byte) {
        case '\0':
            out += "\\0";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                out += "\\x";
                out += HexByte(byte).substr(2);
            } else {
                out += static_cast<char>(byte);
            }
        }
    }
    return out;
}

} // namespace tarnel
