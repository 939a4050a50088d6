#pragma once

#include "FormTexts.h"
#include "Quantities.h"

#include <array>
#include <string_view>

// Where the window's controls stand, in client pixels at 96 dpi, with the texts they show: the
// layout table the window is built from. Names are the controls' objectName.
namespace tarnel::window::form {

// The captions, by their place in Captions below.
enum class TCaptionId {
    Dimensions,
    Length,
    Width,
    Height,
    NetMass,
    StorageTerm,
    StackCount,
    CompressionForce,
    StackLoad,
    EdgeCrush,
    Burst,
    CreaseTear,
    Grade,
    None, // no caption: the control's own text names it
};

// Labels size themselves to their text from the top-left corner given; one with a wrap width breaks
// its text into lines that narrow, to keep its distance from the control on its right.
struct TCaption {
    const char* Name;
    int Left;
    int Top;
    std::u16string_view Text;
    int WrapWidth; // 0: one line
};
inline constexpr std::array<TCaption, 13> Captions{{
    {"Label1", 8, 152, texts::Dimensions, 0},
    {"Label2", 8, 168, texts::Quantity(texts::TQuantity::Length).Label, 0},
    {"Label3", 72, 168, texts::Quantity(texts::TQuantity::Width).Label, 0},
    {"Label4", 136, 168, texts::Quantity(texts::TQuantity::Height).Label, 0},
    {"Label5", 216, 152, texts::Quantity(texts::TQuantity::NetMass).Label, 110},
    {"Label6", 8, 208, texts::Quantity(texts::TQuantity::StorageTerm).Label, 0},
    {"Label7", 160, 208, texts::Quantity(texts::TQuantity::StackCount).Label, 0},
    {"Label8", 8, 248, texts::Quantity(texts::TQuantity::CompressionForce).Label, 0},
    {"Label9", 8, 264, texts::Quantity(texts::TQuantity::StackLoad).Label, 0},
    {"Label12", 8, 280, texts::Quantity(texts::TQuantity::EdgeCrush).Label, 0},
    {"Label13", 8, 296, texts::Quantity(texts::TQuantity::Burst).Label, 0},
    {"Label16", 8, 312, texts::Quantity(texts::TQuantity::CreaseTear).Label, 0},
    {"Label18", 8, 328, texts::Quantity(texts::TQuantity::Grade).Label, 0},
}};

// The result labels, in the order of the results, each described by its caption.
struct TResultLabel {
    const char* Name;
    int Top;
    TCaptionId DescribedBy;
    std::u16string_view StartText;
};
inline constexpr int ResultLeft = 464;
inline constexpr std::array<TResultLabel, 6> Results{{
    {"Label10", 248, TCaptionId::CompressionForce, u"0"},
    {"Label11", 264, TCaptionId::StackLoad, u"0"},
    {"Label14", 280, TCaptionId::EdgeCrush, u"0"},
    {"Label15", 296, TCaptionId::Burst, u"0"},
    {"Label17", 312, TCaptionId::CreaseTear, u"0"},
    {"Label19", 328, TCaptionId::Grade, u"-"},
}};

// Every other control's rectangle, and the caption that names it to a screen reader.
struct TPlace {
    const char* Name;
    int Left;
    int Top;
    int Width;
    int Height;
    TCaptionId NamedBy;
};
inline constexpr std::array<TPlace, 11> Places{{
    {"Image1", 8, 8, 548, 138, TCaptionId::None},
    {"Edit1", 8, 184, 57, 21, TCaptionId::Length},
    {"Edit2", 72, 184, 57, 21, TCaptionId::Width},
    {"Edit3", 136, 184, 57, 21, TCaptionId::Height},
    {"Edit4", 216, 184, 41, 21, TCaptionId::NetMass},
    {"ComboBox1", 8, 224, 129, 21, TCaptionId::StorageTerm},
    {"Edit5", 160, 224, 57, 21, TCaptionId::StackCount},
    {"UpDown1", 217, 224, 16, 21, TCaptionId::None},
    {"Button1", 480, 152, 75, 25, TCaptionId::None},
    {"Button2", 480, 184, 75, 25, TCaptionId::None},
    {"RadioGroup1", 362, 152, 112, 53, TCaptionId::None},
}};

inline constexpr int ClientWidth = 564;
inline constexpr int ClientHeight = 351;

} // namespace tarnel::window::form
