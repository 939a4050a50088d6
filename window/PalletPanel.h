#pragma once

#include "PalletForm.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace tarnel::window {

class TLayerView;

// The pallet group under the laid-out area, opened by «По поддону…» beside the stack count: the
// board's thickness, the pallet and the heights, whether the stack count comes from them, and the
// last calculation's layer.
struct TPalletPanel {
    QGroupBox* Group = nullptr;
    std::array<QLineEdit*, session::PalletEntryCount> Entries{}; // by session::TPalletEntry
    QComboBox* PalletList = nullptr;                             // the listed pallets, then "Другой"
    QCheckBox* StackFromPallet = nullptr;
    TLayerView* Layer = nullptr;
    QLabel* LayerCounts = nullptr; // the boxes in a layer, how they lie, the layers, the boxes on it

    QLineEdit* Entry(session::TPalletEntry entry) const { return Entries[static_cast<std::size_t>(entry)]; }
};

// Builds the group, hidden, `width` wide.
TPalletPanel MakePalletPanel(QWidget* parent, int width);

} // namespace tarnel::window
