/*
 * Wraps a heading by trying the ways to turn its spaces into line breaks and keeping the one with
 * the narrowest longest line, counted in UTF-16 units. The unbroken text is the starting best, so
 * it also comes back when `lines` is 0.
 */
#include "BalancedLines.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace tarnel {

std::u16string BalancedLines(std::u16string_view text, std::size_t lines) {
    std::vector<std::u16string_view> words;
    // `<=` makes an empty text or a trailing space yield an empty word, so `words` is never empty
    // and `size() - 1` cannot wrap.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t space = std::min(text.find(u' ', start), text.size());
        words.push_back(text.substr(start, space - start));
        start = space + 1;
    }
    // Each of the 2^(n-1) ways to break between words, keeping those of at most `lines` lines: a
    // heading has a handful of words; a longer text is left whole.
    const std::size_t gaps = words.size() - 1;
    if (gaps > 12) {
        return std::u16string(text);
    }
    std::u16string best(text);
    std::size_t bestWidth = text.size();
    std::size_t bestLines = 1;
    // Bit k-1 of `breaks` puts a newline before words[k]: with three words, 2 (binary 10) breaks
    // only before the last.
    for (std::size_t breaks = 0; breaks < (std::size_t{1} << gaps); ++breaks) {
        const auto count = static_cast<std::size_t>(std::popcount(breaks)) + 1;
        if (count > lines) {
            continue;
        }
        std::u16string broken(words[0]);
        std::size_t width = 0;
        std::size_t line = words[0].size();
        for (std::size_t k = 1; k < words.size(); ++k) {
            const bool breaksHere = (breaks >> (k - 1)) & 1U;
            width = breaksHere ? std::max(width, line) : width;
            line = breaksHere ? words[k].size() : line + 1 + words[k].size();
            broken.append(1, breaksHere ? u'\n' : u' ').append(words[k]);
        }
        width = std::max(width, line);
        // On equal width fewer lines win, then the arrangement found first.
        if (width < bestWidth || (width == bestWidth && count < bestLines)) {
            best = std::move(broken);
            bestWidth = width;
            bestLines = count;
        }
    }
    return best;
}

} // namespace tarnel
