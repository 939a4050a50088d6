#include "CalculationRow.h"
#include "NumberText.h"
#include "RequirementTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tarnel::spreadsheet {
namespace {

// The kept texts of the table's results are what the general format writes, whatever was written
// before: every table value, values that fall on one another's places, both zeros and the specials,
// in a random order of columns, with either decimal mark.
TEST(NumberTexts, WriteWhatTheGeneralFormatWritesWhateverCameBefore) {
    std::vector<double> values;
    for (const auto& row : EdgeCrushTable) {
        values.insert(values.end(), row.begin(), row.end());
    }
    for (const auto* table : {&BurstTable, &CreaseTearTable}) {
        for (const auto& row : *table) {
            values.insert(values.end(), row.begin(), row.end());
        }
    }
    std::mt19937_64 random(9142);
    for (int k = 0; k < 2'000; ++k) { // many more than the places kept
        values.push_back(static_cast<double>(random() % 100'000) / 100);
    }
    values.insert(values.end(), {0.0, -0.0, std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN(), 1e300, 5e-324});
    for (const char16_t mark : {u',', u'.'}) {
        TNumberTexts texts(TNumberStyle{mark});
        for (int k = 0; k < 50'000; ++k) {
            const double value = values[random() % values.size()];
            const std::size_t column = random() % 5;
            char expected[FormatGeneralMaxChars];
            const std::string wanted(expected, WriteFormatGeneral(expected, value, static_cast<char>(mark)));
            char written[FormatGeneralMaxChars];
            const std::string text(written, texts.Write(written, value, column));
            ASSERT_EQ(text, wanted) << "column " << column;
        }
    }
}

} // namespace
} // namespace tarnel::spreadsheet
