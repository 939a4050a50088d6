#include "HeldRows.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnel::batch {
namespace {

// Pieces of every length the short copies handle, and longer, across a growth of the block.
TEST(HeldRows, HoldsWhatIsAppendedWhateverThePiecesLength) {
    THeldRows rows;
    std::string expected;
    std::string source;
    for (int k = 0; k < 200; ++k) {
        source += static_cast<char>('a' + k % 26);
    }
    for (int round = 0; round < 400; ++round) {
        for (std::size_t n = 0; n <= 40; ++n) {
            const std::string_view piece(source.data() + round % 100, n);
            rows.Append(piece);
            expected.append(piece);
            rows.Append(';');
            expected += ';';
        }
    }
    ASSERT_GT(expected.size(), std::size_t{1} << 17); // past the first block
    EXPECT_EQ(std::string_view(rows.Data(), rows.Size()), expected);
    rows.Truncate(5);
    EXPECT_EQ(std::string_view(rows.Data(), rows.Size()), expected.substr(0, 5));
    rows.Clear();
    EXPECT_TRUE(rows.Empty());
}

} // namespace
} // namespace tarnel::batch
