#include "PalletLoad.h"

#include "GradeCatalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace tarnel {

double DefaultBoardThickness(TBoardType boardType) {
    return boardType == TBoardType::FiveLayer ? 7.0 : 4.0;
}

TOuterSize OuterSize(const TBoxInput& input, double boardThickness) {
    return {input.Length + 2 * boardThickness, input.Width + 2 * boardThickness,
            input.Height + 4 * boardThickness};
}

namespace {

bool PositiveFinite(double value) {
    return std::isfinite(value) && value > 0;
}

// More boxes than this in a layer are counted, not placed one by one.
constexpr double kMostBoxesLaidOut = 20'000;

// The better of rows of boxes one way round and rows the other; the boxes placed when asked.
TPalletLayer UniformLayer(TPalletSize pallet, double length, double width, bool place) {
    const double tolerance = 1e-9 * std::max(pallet.Length, pallet.Width);
    const auto rows = [&](double along, double across) {
        return std::array<double, 2>{std::floor((pallet.Length + tolerance) / along),
                                     std::floor((pallet.Width + tolerance) / across)};
    };
    const std::array<double, 2> straight = rows(length, width);
    const std::array<double, 2> turned = rows(width, length);
    const bool turn = turned[0] * turned[1] > straight[0] * straight[1];
    const std::array<double, 2> chosen = turn ? turned : straight;
    constexpr double most = std::numeric_limits<std::int32_t>::max();
    TPalletLayer layer;
    layer.Count = static_cast<std::int32_t>(std::min(chosen[0] * chosen[1], most));
    layer.Pattern = layer.Count > 0 ? TLayerPattern::Uniform : TLayerPattern::None;
    if (place) {
        const double along = turn ? width : length;
        const double across = turn ? length : width;
        for (double r = 0; r < chosen[1]; ++r) {
            for (double c = 0; c < chosen[0]; ++c) {
                layer.Boxes.push_back({c * along, r * across, along, across, turn});
            }
        }
    }
    return layer;
}

// The layer is searched by hand: no library at hand packs rectangles to an optimum, and the work
// is the classic one of the pallet loading problem. Every pattern's cuts fall on the deck's raster
// points, the lengths a whole number of box lengths and widths make, so the search looks at those
// alone.
class TLayerSearch {
public:
    TLayerSearch(TPalletSize pallet, double boxLength, double boxWidth)
        : m_pallet(pallet), m_length(boxLength), m_width(boxWidth),
          m_tolerance(1e-9 * std::max(pallet.Length, pallet.Width)) {
        m_x = RasterPoints(pallet.Length, false);
        m_y = RasterPoints(pallet.Width, false);
        if (Work() > kMostCutsTried) {
            m_x = RasterPoints(pallet.Length, true);
            m_y = RasterPoints(pallet.Width, true);
        }
        if (m_x.size() * m_y.size() > kMostSizes || Work() > 10 * kMostCutsTried) {
            m_x.clear(); // rows alone
            return;
        }
        m_best.assign(m_x.size() * m_y.size(), TChoice{});
        m_counts.assign(m_x.size() * m_y.size(), 0);
        for (std::size_t i = 1; i < m_x.size(); ++i) {
            for (std::size_t j = 1; j < m_y.size(); ++j) {
                m_best[Index(i, j)] = BestOf(i, j);
                m_counts[j * m_x.size() + i] = m_best[Index(i, j)].Count;
            }
        }
    }

    TPalletLayer Layer() const {
        if (m_x.empty()) {
            return UniformLayer(m_pallet, m_length, m_width, true);
        }
        TPalletLayer layer;
        const std::size_t i = Floor(m_x, m_pallet.Length);
        const std::size_t j = Floor(m_y, m_pallet.Width);
        const TFiveBlock five = BestFiveBlock(m_best[Index(i, j)].Count);
        if (five.Count > 0) {
            layer.Pattern = TLayerPattern::FiveBlock;
            const double x1 = m_x[five.X1], x2 = m_x[five.X2], y1 = m_y[five.Y1], y2 = m_y[five.Y2];
            Place(0, 0, x2, y1, layer.Boxes);
            Place(x2, 0, m_pallet.Length - x2, y2, layer.Boxes);
            Place(x1, y2, m_pallet.Length - x1, m_pallet.Width - y2, layer.Boxes);
            Place(0, y1, x1, m_pallet.Width - y1, layer.Boxes);
            Place(x1, y1, x2 - x1, y2 - y1, layer.Boxes);
        } else {
            Emit(0, 0, i, j, layer.Boxes);
            const bool anyTurned = std::any_of(layer.Boxes.begin(), layer.Boxes.end(),
                                               [](const TPlacedBox& box) { return box.Turned; });
            const bool allTurned = std::all_of(layer.Boxes.begin(), layer.Boxes.end(),
                                               [](const TPlacedBox& box) { return box.Turned; });
            layer.Pattern = layer.Boxes.empty()         ? TLayerPattern::None
                            : (anyTurned && !allTurned) ? TLayerPattern::Guillotine
                                                        : TLayerPattern::Uniform;
        }
        std::sort(layer.Boxes.begin(), layer.Boxes.end(), [](const TPlacedBox& a, const TPlacedBox& b) {
            return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
        });
        layer.Count = static_cast<std::int32_t>(layer.Boxes.size());
        return layer;
    }

private:
    enum class TKind : unsigned char { Empty, Rows, TurnedRows, CutAlongWidth, CutAlongLength };
    struct TChoice {
        std::int32_t Count = 0;
        TKind Kind = TKind::Empty;
        std::size_t At = 0; // the raster point of a cut
    };
    struct TFiveBlock {
        std::int32_t Count = 0;
        std::size_t X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
    };

    // The four-block pinwheel doubles the work of every size for a gain only large boxes show;
    // past this many raster points a side the straight cuts alone are searched.
    static constexpr std::size_t kFiveBlockPoints = 40;

    // Boxes small beside the deck make raster points by the thousand and the search of every cut
    // between them too long for a view that answers at once; there the cuts fall only where whole
    // boxes of one way round end (a pattern of straight cuts still, and one that lays hundreds).
    static constexpr double kMostCutsTried = 3e7;
    // Sizes searched at most, a table of their counts apiece.
    static constexpr std::size_t kMostSizes = 4'000'000;

    // The cuts tried over every size.
    double Work() const {
        return static_cast<double>(m_x.size()) * static_cast<double>(m_y.size()) *
               static_cast<double>(m_x.size() + m_y.size());
    }

    std::vector<double> RasterPoints(double extent, bool oneWayRound) const {
        std::vector<double> points;
        for (double a = 0; a * m_length <= extent + m_tolerance; ++a) {
            for (double b = 0; a * m_length + b * m_width <= extent + m_tolerance; ++b) {
                if (!oneWayRound || a == 0 || b == 0) {
                    points.push_back(a * m_length + b * m_width);
                }
            }
        }
        std::sort(points.begin(), points.end());
        std::vector<double> distinct;
        for (double point : points) {
            if (distinct.empty() || point > distinct.back() + m_tolerance) {
                distinct.push_back(point);
            }
        }
        return distinct;
    }

    // The largest raster point within `extent`.
    std::size_t Floor(const std::vector<double>& points, double extent) const {
        const auto above = std::upper_bound(points.begin(), points.end(), extent + m_tolerance);
        return static_cast<std::size_t>(above - points.begin()) - 1;
    }

    std::size_t Index(std::size_t i, std::size_t j) const { return i * m_y.size() + j; }

    std::int32_t Rows(double x, double y, double along, double across) const {
        return static_cast<std::int32_t>(std::floor((x + m_tolerance) / along) *
                                         std::floor((y + m_tolerance) / across));
    }

    std::int32_t AreaBound(double x, double y) const {
        return static_cast<std::int32_t>(std::floor(x * y / (m_length * m_width) + 1e-9));
    }

    // The best of rows either way round and of every straight cut into two smaller sizes already
    // searched; a cut at more than half repeats one at less than half.
    TChoice BestOf(std::size_t i, std::size_t j) const {
        const double x = m_x[i];
        const double y = m_y[j];
        TChoice best;
        const auto consider = [&best](std::int32_t count, TKind kind, std::size_t at) {
            if (count > best.Count) {
                best = {count, kind, at};
            }
        };
        consider(Rows(x, y, m_length, m_width), TKind::Rows, 0);
        consider(Rows(x, y, m_width, m_length), TKind::TurnedRows, 0);
        const std::int32_t bound = AreaBound(x, y);
        // The rest of a cut shrinks as the cut moves out: its raster point is walked down, not
        // searched for.
        const std::int32_t* across = &m_counts[j * m_x.size()];
        std::size_t rest = i;
        for (std::size_t k = 1; k < i && best.Count < bound && m_x[k] <= x / 2 + m_tolerance; ++k) {
            while (m_x[rest] > x - m_x[k] + m_tolerance) {
                --rest;
            }
            consider(across[k] + across[rest], TKind::CutAlongWidth, k);
        }
        const TChoice* along = &m_best[Index(i, 0)];
        rest = j;
        for (std::size_t k = 1; k < j && best.Count < bound && m_y[k] <= y / 2 + m_tolerance; ++k) {
            while (m_y[rest] > y - m_y[k] + m_tolerance) {
                --rest;
            }
            consider(along[k].Count + along[rest].Count, TKind::CutAlongLength, k);
        }
        return best;
    }

    // The best count of the size whose raster points are `i` and `j`.
    std::int32_t Best(std::size_t i, std::size_t j) const { return m_best[Index(i, j)].Count; }

    // The four outer blocks of a pinwheel: along the bottom to x2, up the right to y2, along the top
    // from x1, down the left to y1; the fifth in the middle.
    TFiveBlock BestFiveBlock(std::int32_t straight) const {
        TFiveBlock best{straight};
        const double length = m_pallet.Length;
        const double width = m_pallet.Width;
        if (m_x.size() > kFiveBlockPoints || m_y.size() > kFiveBlockPoints ||
            straight >= AreaBound(length, width)) {
            return {};
        }
        // The raster points of the blocks' sides (to y, past y to the deck's end, from y1 to y2, and
        // the same along the length), each found once where its side is fixed: searched for every
        // block in the innermost loop, they took nine tenths of a plan.
        const std::size_t n = m_y.size();
        std::vector<std::size_t> toY(n);
        std::vector<std::size_t> pastY(n);
        std::vector<std::size_t> between(n * n); // [y1 * n + y2]: from y1 to y2
        for (std::size_t y = 1; y < n && m_y[y] < width; ++y) {
            toY[y] = Floor(m_y, m_y[y]);
            pastY[y] = Floor(m_y, width - m_y[y]);
            for (std::size_t y2 = y + 1; y2 < n && m_y[y2] < width; ++y2) {
                between[y * n + y2] = Floor(m_y, m_y[y2] - m_y[y]);
            }
        }
        for (std::size_t x1 = 1; x1 < m_x.size(); ++x1) {
            const std::size_t toX1 = Floor(m_x, m_x[x1]);
            const std::size_t pastX1 = Floor(m_x, length - m_x[x1]);
            for (std::size_t x2 = x1 + 1; x2 < m_x.size() && m_x[x2] < length; ++x2) {
                const std::size_t toX2 = Floor(m_x, m_x[x2]);
                const std::size_t pastX2 = Floor(m_x, length - m_x[x2]);
                const std::size_t x1ToX2 = Floor(m_x, m_x[x2] - m_x[x1]);
                // Past the width's end no y2 follows y1.
                for (std::size_t y1 = 1; y1 < n && m_y[y1] < width; ++y1) {
                    for (std::size_t y2 = y1 + 1; y2 < n && m_y[y2] < width; ++y2) {
                        const std::int32_t count = Best(toX2, toY[y1]) + Best(pastX2, toY[y2]) +
                                                   Best(pastX1, pastY[y2]) + Best(toX1, pastY[y1]) +
                                                   Best(x1ToX2, between[y1 * n + y2]);
                        if (count > best.Count) {
                            best = {count, x1, x2, y1, y2};
                        }
                    }
                }
            }
        }
        return best.Count > straight ? best : TFiveBlock{};
    }

    void Place(double x, double y, double along, double across, std::vector<TPlacedBox>& boxes) const {
        if (along > m_tolerance && across > m_tolerance) {
            Emit(x, y, Floor(m_x, along), Floor(m_y, across), boxes);
        }
    }

    void Emit(double x0, double y0, std::size_t i, std::size_t j, std::vector<TPlacedBox>& boxes) const {
        if (i == 0 || j == 0) {
            return;
        }
        const TChoice& choice = m_best[Index(i, j)];
        const double x = m_x[i];
        const double y = m_y[j];
        switch (choice.Kind) {
        case TKind::Empty:
            return;
        case TKind::Rows:
        case TKind::TurnedRows: {
            const bool turned = choice.Kind == TKind::TurnedRows;
            const double along = turned ? m_width : m_length;
            const double across = turned ? m_length : m_width;
            const auto columns = static_cast<int>(std::floor((x + m_tolerance) / along));
            const auto rows = static_cast<int>(std::floor((y + m_tolerance) / across));
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < columns; ++c) {
                    boxes.push_back({x0 + c * along, y0 + r * across, along, across, turned});
                }
            }
            return;
        }
        case TKind::CutAlongWidth:
            Emit(x0, y0, choice.At, j, boxes);
            Emit(x0 + m_x[choice.At], y0, Floor(m_x, x - m_x[choice.At]), j, boxes);
            return;
        case TKind::CutAlongLength:
            Emit(x0, y0, i, choice.At, boxes);
            Emit(x0, y0 + m_y[choice.At], i, Floor(m_y, y - m_y[choice.At]), boxes);
            return;
        }
    }

    TPalletSize m_pallet;
    double m_length;
    double m_width;
    double m_tolerance;
    std::vector<double> m_x; // raster points along the deck's length, from 0
    std::vector<double> m_y;
    std::vector<TChoice> m_best;        // by raster point along the length, then the width
    std::vector<std::int32_t> m_counts; // the same counts by the width, then the length
};

} // namespace

TPalletLayer PackLayer(TPalletSize pallet, double boxLength, double boxWidth) {
    if (!PositiveFinite(pallet.Length) || !PositiveFinite(pallet.Width) || !PositiveFinite(boxLength) ||
        !PositiveFinite(boxWidth)) {
        return {};
    }
    // A layer of more boxes than any pallet carries (a typed size far from a box's) is counted in
    // rows, and not laid out box by box.
    if (pallet.Length * pallet.Width / (boxLength * boxWidth) > kMostBoxesLaidOut) {
        return UniformLayer(pallet, boxLength, boxWidth, false);
    }
    return TLayerSearch(pallet, boxLength, boxWidth).Layer();
}

std::int32_t LayerCount(double loadHeight, double palletHeight, double outerHeight) {
    const double room = loadHeight - palletHeight;
    if (!PositiveFinite(outerHeight) || !std::isfinite(room) || room < outerHeight) {
        return 0;
    }
    constexpr double most = std::numeric_limits<std::int32_t>::max();
    double layers = std::min(std::floor(room / outerHeight), most);
    // A room of exactly n layers is n, whatever the quotient's last bit says.
    const double tolerance = 1e-9 * room;
    if (layers < most && (layers + 1) * outerHeight <= room + tolerance) {
        ++layers;
    } else if (layers * outerHeight > room + tolerance) {
        --layers;
    }
    return static_cast<std::int32_t>(layers);
}

TPalletPlan PlanPallet(const TBoxInput& input, double boardThickness, const TPalletInput& pallet) {
    TPalletPlan plan;
    plan.Outer = OuterSize(input, boardThickness);
    plan.Layer = PackLayer(pallet.Pallet, plan.Outer.Length, plan.Outer.Width);
    plan.Layers = LayerCount(pallet.LoadHeight, pallet.PalletHeight, plan.Outer.Height);
    plan.BoxesPerPallet = std::int64_t{plan.Layer.Count} * plan.Layers;
    plan.StackCount = std::int64_t{plan.Layers} * std::max<std::int32_t>(pallet.PalletsStacked, 0);
    return plan;
}

std::optional<double> McKeeStrength(double edgeCrush, double boardThickness, const TBoxInput& input) {
    const double perimeter = 2 * (input.Length + input.Width);
    const double under = boardThickness * perimeter;
    if (!(under >= 0)) {
        return std::nullopt;
    }
    const double strength = 5.87 * edgeCrush * std::sqrt(under);
    return std::isfinite(strength) ? std::optional<double>(strength) : std::nullopt;
}

std::optional<double> StrengthMargin(std::optional<double> strength, double compressionForce) {
    if (!strength || !(compressionForce > 0)) {
        return std::nullopt;
    }
    const double margin = *strength / compressionForce;
    return std::isfinite(margin) ? std::optional<double>(margin) : std::nullopt;
}

const TGradeStrength* TBoxEstimate::Of(std::optional<std::size_t> grade) const {
    for (const TGradeStrength& strength : Grades) {
        if (grade == strength.Grade) {
            return &strength;
        }
    }
    return nullptr;
}

TBoxEstimate EstimateBox(const TBoxInput& input, const TBoardResult& result, double boardThickness,
                         const std::optional<TPalletInput>& pallet, std::optional<TPalletPlan> planned) {
    TBoxEstimate estimate;
    estimate.BoardThickness = boardThickness;
    estimate.Outer = OuterSize(input, boardThickness);
    if (GradeProduced(result)) {
        estimate.ChosenGrade = result.Grade;
    }
    const TGradeRange range = GradeRangeOf(input.BoardType);
    for (std::size_t k = range.First; k < range.First + range.Count; ++k) {
        const std::optional<double> strength =
            McKeeStrength(GradeCatalogue[k].EdgeCrush, boardThickness, input);
        estimate.Grades.push_back({k, strength,
                                   result.Produced >= step::CompressionForce
                                       ? StrengthMargin(strength, result.CompressionForce)
                                       : std::nullopt});
    }
    if (pallet) {
        estimate.PalletGiven = pallet;
        estimate.Pallet = planned ? std::move(*planned) : PlanPallet(input, boardThickness, *pallet);
    }
    return estimate;
}

} // namespace tarnel
