#pragma once

#include "BoardTypes.h"
#include "PalletLoad.h"
#include "PalletTexts.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A list's optional columns of the board's thickness and the pallet, and the columns they add: the
// outer size, the layer, the layers and the boxes on a pallet, and McKee's estimate.
namespace tarnel::spreadsheet {

enum class TPalletColumn : std::size_t { BoardThickness, Pallet, PalletHeight, LoadHeight, PalletsStacked };

// The columns' names (texts::PalletInputColumnTexts), and those appended after the result columns
// when the header names any of them.
inline constexpr const auto& PalletInputColumns = texts::PalletInputColumnTexts;
inline constexpr std::array<std::string_view, texts::PalletResultColumnTexts.size()> PalletResultColumns =
    [] {
        std::array<std::string_view, texts::PalletResultColumnTexts.size()> names{};
        for (std::size_t k = 0; k < names.size(); ++k) {
            names[k] = texts::PalletResultColumnTexts[k].CsvName;
        }
        return names;
    }();
inline constexpr std::array<std::string_view, texts::PalletResultColumnTexts.size()>
    RussianPalletResultColumns = [] {
        std::array<std::string_view, texts::PalletResultColumnTexts.size()> names{};
        for (std::size_t k = 0; k < names.size(); ++k) {
            names[k] = texts::PalletResultColumnTexts[k].RussianCsvName;
        }
        return names;
    }();

// Where the header has each of them.
struct TPalletColumnMap {
    std::array<std::optional<std::size_t>, PalletInputColumns.size()> Index{};
    bool Any() const;
    bool operator==(const TPalletColumnMap&) const = default;
};

// A row's pallet, as its fields give it; what is empty takes its default (the load's height too,
// where a pallet is named). No pallet when the row names neither a pallet nor a load height.
struct TRowPallet {
    std::optional<double> BoardThickness; // the board type's own when empty
    std::optional<TPalletInput> Pallet;   // when the pallet or the load height is given
    bool LoadHeightGiven = false;
};
// Throws std::runtime_error with the message of a field that is not one it takes.
TRowPallet ReadRowPallet(std::span<const std::string_view> row, const TPalletColumnMap& columns);

// "1200x800", "1200х800" (Cyrillic х), "1200×800", the numbers as a row's numbers are read.
std::optional<TPalletSize> ReadPalletSize(std::string_view field);

// The appended columns' texts and, where they are numbers, their values.
struct TPalletFields {
    std::array<std::string, PalletResultColumns.size()> Texts;
    std::array<std::optional<double>, PalletResultColumns.size()> Numbers;
};
TPalletFields PalletFields(const TBoxEstimate& estimate, char16_t decimalSeparator);

} // namespace tarnel::spreadsheet
