#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tarnel {

// How long the product is stored; the values are the indexes of the list the choice is made from.
enum class TStorageTerm : std::int32_t {
    UpTo30Days = 0,
    From31To100Days = 1,
    NotSpecified = 2,
};

// The board's layers; the values are the indexes of the group the choice is made from.
enum class TBoardType : std::int32_t {
    ThreeLayer = 0,
    FiveLayer = 1,
};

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

    bool operator==(const TBoxInput&) const = default;
};

// The six results, numbered in the order they are produced: a result exists once
// TBoardResult::Produced has reached its step.
namespace step {
inline constexpr int CompressionForce = 1;
inline constexpr int StackLoad = 2;
inline constexpr int EdgeCrush = 3;
inline constexpr int Burst = 4;
inline constexpr int CreaseTear = 5;
inline constexpr int Grade = 6;
} // namespace step

// Where a calculation's answer goes past what the standard's tables or the inputs' meaning cover.
// The figures stand as computed; these say so beside them. The values are bit positions in
// TNotices, in the order the notices are listed.
enum class TNotice : unsigned {
    ForceBeyondTable,     // the force is above the edge crush table's last row (5000 N), whose
                          // requirement was used
    MassBeyondTable,      // the net mass is above the burst and tear tables' last row (40 kg), whose
                          // requirements were used
    DimensionNotPositive, // a length, width or height of zero or below
    MassNegative,         // a net mass below zero
    StackBelowOne,        // fewer than one box in the stack
};
inline constexpr std::size_t NoticeCount = 5;

struct TNotices {
    std::uint32_t Bits = 0;

    bool Has(TNotice notice) const { return (Bits >> static_cast<unsigned>(notice) & 1u) != 0; }
    void Add(TNotice notice) { Bits |= 1u << static_cast<unsigned>(notice); }
    bool Any() const { return Bits != 0; }
    bool operator==(const TNotices&) const = default;
};

// The six results in the order they are produced. Only the first `Produced` of them are
// meaningful; the rest stay zero (or empty) and must not be shown.
struct TBoardResult {
    double CompressionForce = 0; // N
    double StackLoad = 0;        // kg
    double EdgeCrush = 0;        // kN/m, along the flute
    double Burst = 0;            // MPa
    double CreaseTear = 0;       // kN/m, along the creasing line, cross direction
    // The chosen entry of GradeCatalogue; none when no grade of the board type meets every
    // requirement (or the grade was not produced). GradeName (engine/GradeCatalogue.h) names it.
    std::optional<std::size_t> Grade;
    int Produced = 0;
    TFault Fault = TFault::None;
    // What the standard does not cover in this calculation: the inputs' notices always, the
    // tables' once the requirement read from them was produced.
    TNotices Notices;

    bool operator==(const TBoardResult&) const = default;
};

// The five numeric results in the order they are produced, and how many of them were.
struct TProducedNumbers {
    std::array<double, 5> Values;
    std::size_t Count;
};
inline TProducedNumbers ProducedNumbers(const TBoardResult& result) {
    const auto produced = static_cast<std::size_t>(result.Produced < 0 ? 0 : result.Produced);
    constexpr auto numbers = static_cast<std::size_t>(step::CreaseTear);
    return {{result.CompressionForce, result.StackLoad, result.EdgeCrush, result.Burst, result.CreaseTear},
            produced < numbers ? produced : numbers};
}

// Whether the sixth result, the grade, was produced: the calculation ran through.
inline bool GradeProduced(const TBoardResult& result) {
    return result.Produced == step::Grade;
}

} // namespace tarnel
