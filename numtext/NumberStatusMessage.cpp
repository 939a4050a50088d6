/*
 * Maps a parse status to its user message; only the NotANumber case uses the text and its
 * description, while Ok reaches the empty return.
 */
#include "NumberStatusMessage.h"

#include "Messages.h"
#include "TextExcerpt.h"

namespace tarnel {

std::string NumberStatusMessage(TNumberStatus status, std::string_view text, std::string_view what) {
    switch (status) {
    case TNumberStatus::Ok:
        break;
    case TNumberStatus::Overflow:
        return std::string(messages::Overflow);
    case TNumberStatus::NotANumber:
        return messages::NotValid(TextExcerpt(text), what);
    }
    return {};
}

} // namespace tarnel
