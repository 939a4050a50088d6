#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarnel {

// Index of the storage-term list of the window.
enum class TStorageTerm : std::int32_t {
    UpTo30Days = 0,
    From31To100Days = 1,
    NotSpecified = 2,
};

// The storage terms as the window lists them, by index.
inline constexpr std::array<std::u16string_view, 3> StorageTermTexts{u"до 30 дней", u"31-100 дней",
                                                                     u"не оговорен"};

// Index of the board-type group of the window.
enum class TBoardType : std::int32_t {
    ThreeLayer = 0,
    FiveLayer = 1,
};

// The board types as the window names them, by index.
inline constexpr std::array<std::u16string_view, 2> BoardTypeTexts{u"Трехслойный", u"Пятислойный"};

// The floating-point fault that stopped a calculation.
enum class TFault { None, DivisionByZero, InvalidOperation, Overflow };

// Calculation inputs; no field is limited to a range.
struct TBoxInput {
    double Length = 0;  // mm, inner length
    double Width = 0;   // mm, inner width
    double Height = 0;  // mm, inner height
    double NetMass = 0; // kg, net mass limit of the contents
    TStorageTerm StorageTerm = TStorageTerm::NotSpecified;
    std::int32_t StackCount = 0; // boxes in the stack
    TBoardType BoardType = TBoardType::ThreeLayer;
};

// The six results in the order they are produced. Only the first `Produced` of them are
// meaningful; the rest stay zero (or empty) and must not be shown.
struct TBoardResult {
    double CompressionForce = 0; // N
    double StackLoad = 0;        // kg
    double EdgeCrush = 0;        // kN/m, along the flute
    double Burst = 0;            // MPa
    double CreaseTear = 0;       // kN/m, along the creasing line, cross direction
    std::u16string GradeName;
    int Produced = 0;
    TFault Fault = TFault::None;
};

// The five numeric results in the order they are produced, and how many of them were.
struct TProducedNumbers {
    std::array<double, 5> Values;
    std::size_t Count;
};
inline TProducedNumbers ProducedNumbers(const TBoardResult& result) {
    const auto produced = static_cast<std::size_t>(result.Produced < 0 ? 0 : result.Produced);
    return {{result.CompressionForce, result.StackLoad, result.EdgeCrush, result.Burst, result.CreaseTear},
            produced < 5 ? produced : 5};
}

// Whether the sixth result, the grade, was produced: the calculation ran through.
inline bool GradeProduced(const TBoardResult& result) {
    return result.Produced == 6;
}

} // namespace tarnel
