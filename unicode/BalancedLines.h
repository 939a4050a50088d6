#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnel {

// The text in at most `lines` lines, broken at spaces so that its longest line is as short as can
// be: a table's column need be no wider than its figures ("Торцевое\nсжатие,\nкН/м"). A text of
// more than 13 words is returned whole.
std::u16string BalancedLines(std::u16string_view text, std::size_t lines);

} // namespace tarnel
