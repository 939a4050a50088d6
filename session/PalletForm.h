#pragma once

#include "BoardTypes.h"
#include "PalletLoad.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace tarnel::session {

// The pallet group's entries, in the order the group shows them.
enum class TPalletEntry : std::size_t {
    BoardThickness, // empty: the board type's own
    PalletLength,
    PalletWidth,
    PalletHeight,
    LoadHeight, // the unit load's, the pallet included
    PalletsStacked,
};
inline constexpr std::size_t PalletEntryCount = 6;
// The pallet list's last item: a pallet of the size typed.
inline constexpr std::size_t OtherPalletChoice = StandardPallets.size();

// Whether an entry of millimetres takes `value`: a size above zero; the board's thickness and the
// pallet's own height zero too, where a zero means something.
constexpr bool TakesMillimetres(TPalletEntry entry, double value) {
    const bool zeroTaken = entry == TPalletEntry::BoardThickness || entry == TPalletEntry::PalletHeight;
    return zeroTaken ? value >= 0 : value > 0;
}
inline constexpr std::int32_t FewestPalletsStacked = 1;

// What the pallet group holds. With StackFromPallet a calculation works the stack count out of the
// pallet and the heights, and the layer is shown; a stack count typed or stepped clears it.
struct TPalletForm {
    bool StackFromPallet = false;
    std::size_t Choice = 0; // in StandardPallets, or OtherPalletChoice
    std::array<std::u16string, PalletEntryCount> Entries{u"", u"1200", u"800", u"144", u"1800", u"1"};

    const std::u16string& Entry(TPalletEntry entry) const { return Entries[static_cast<std::size_t>(entry)]; }
    bool operator==(const TPalletForm&) const = default;
};

// An entry of the group that is not a number, or not one it takes.
struct TPalletEntryError {
    TPalletEntry Entry;
    std::string Message; // UTF-8, with its full stop
    std::u16string Line; // the Russian line above it
};

struct TPalletReading {
    double BoardThickness = 0;
    std::optional<TPalletInput> Pallet; // with StackFromPallet
};

// Reads the group: the board's thickness always, the pallet with StackFromPallet.
std::variant<TPalletReading, TPalletEntryError> ReadPalletForm(const TPalletForm& form, TBoardType boardType,
                                                               char16_t decimalSeparator);

} // namespace tarnel::session
