/*
 * Checks how boxes are laid on a pallet and what the resulting stack bears. Layers from PackLayer
 * go through a geometric check, and on small whole-number decks their counts are compared with two
 * independent solvers: recursive straight cuts as a lower bound and an exhaustive search as the
 * exact answer. Tables of fixed cases then cover known patterns, invalid sizes and layer counts by
 * height. The last tests work by hand through the pallet plan, the outer box size, the McKee
 * strength and the margin over the load.
 */
#include "PalletLoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

namespace tarnel {
namespace {

// Every box within the deck, the extent its orientation says, and no two overlapping.
void ExpectValidLayer(const TPalletLayer& layer, TPalletSize pallet, double length, double width) {
    // The assertion leaves only this helper, not the calling test. It also means the helper suits
    // only layers whose boxes are all placed, not those that are merely counted.
    ASSERT_EQ(layer.Count, static_cast<std::int32_t>(layer.Boxes.size()));
    // Absorbs rounding in summed positions, so boxes that touch each other or the deck's edge
    // still pass.
    const double tolerance = 1e-6;
    for (std::size_t a = 0; a < layer.Boxes.size(); ++a) {
        const TPlacedBox& box = layer.Boxes[a];
        EXPECT_EQ(box.AlongLength, box.Turned ? width : length);
        EXPECT_EQ(box.AlongWidth, box.Turned ? length : width);
        EXPECT_GE(box.X, -tolerance);
        EXPECT_GE(box.Y, -tolerance);
        EXPECT_LE(box.X + box.AlongLength, pallet.Length + tolerance);
        EXPECT_LE(box.Y + box.AlongWidth, pallet.Width + tolerance);
        for (std::size_t b = a + 1; b < layer.Boxes.size(); ++b) {
            const TPlacedBox& other = layer.Boxes[b];
            // Two rectangles are disjoint when they are separated along at least one axis. A box
            // at X = 0 that is 408 long and a neighbour at X = 408 touch, and count as apart.
            const bool apart = box.X + box.AlongLength <= other.X + tolerance ||
                               other.X + other.AlongLength <= box.X + tolerance ||
                               box.Y + box.AlongWidth <= other.Y + tolerance ||
                               other.Y + other.AlongWidth <= box.Y + tolerance;
            EXPECT_TRUE(apart) << "boxes " << a << " and " << b << " overlap";
        }
    }
}

// The true most boxes of a × b on a w × h grid: every whole-cell layout, the first free cell
// either left empty or covered by a box either way round (a packing of whole sizes can always be
// pushed to whole positions).
class TExhaustive {
public:
    // The whole search runs here, after every member including m_best is initialised, so Best()
    // only reads the result. Both box sides must be positive, because the bound divides by their
    // product.
    TExhaustive(int w, int h, int a, int b) : m_w(w), m_h(h), m_a(a), m_b(b), m_cells(w * h, false) {
        Search(0, 0, w * h);
    }
    int Best() const { return m_best; }

private:
    bool Free(int x, int y, int dx, int dy) const {
        // This comes before the loops so that the cell index never runs past the right or bottom
        // edge. Cells are stored row by row, as y * m_w + x.
        if (x + dx > m_w || y + dy > m_h) {
            return false;
        }
        for (int j = y; j < y + dy; ++j) {
            for (int i = x; i < x + dx; ++i) {
                if (m_cells[j * m_w + i]) {
                    return false;
                }
            }
        }
        return true;
    }
    void Mark(int x, int y, int dx, int dy, bool value) {
        for (int j = y; j < y + dy; ++j) {
            for (int i = x; i < x + dx; ++i) {
                m_cells[j * m_w + i] = value;
            }
        }
    }
    // Depth-first search with backtracking. Every cell before `from` is already settled, either
    // covered or given up as empty, and freeCells counts the cells that are neither.
    void Search(int from, int placed, int freeCells) {
        m_best = std::max(m_best, placed);
        // Area bound: the free cells can hold at most freeCells / (a * b) more boxes. For 2 x 1 on
        // 3 x 3, four placed boxes leave one cell, 4 + 1 / 2 = 4, so the branch cannot beat 4 and
        // stops.
        if (placed + freeCells / (m_a * m_b) <= m_best) {
            return;
        }
        int cell = from;
        while (cell < m_w * m_h && m_cells[cell]) {
            ++cell;
        }
        if (cell == m_w * m_h) {
            return;
        }
        // With all earlier cells settled, a box covering this cell must have its top left corner
        // here, so one position for each way round is enough.
        const int x = cell % m_w;
        const int y = cell / m_w;
        for (const auto& [dx, dy] : {std::pair{m_a, m_b}, std::pair{m_b, m_a}}) {
            if (Free(x, y, dx, dy)) {
                Mark(x, y, dx, dy, true);
                Search(cell + 1, placed + 1, freeCells - m_a * m_b);
                // Undoing the mark restores the grid for the next choice; otherwise the turned box
                // would meet cells of a box no longer placed.
                Mark(x, y, dx, dy, false);
            }
            // A square box looks the same turned, so a second pass would repeat the same branch.
            if (m_a == m_b) {
                break;
            }
        }
        // The other choice is to leave the cell empty. Marking it taken keeps later boxes off it,
        // and the smaller freeCells tightens the bound.
        m_cells[cell] = true;
        Search(cell + 1, placed, freeCells - 1);
        m_cells[cell] = false;
    }

    int m_w, m_h, m_a, m_b;
    std::vector<bool> m_cells;
    int m_best = 0;
};

// The best pattern of straight cuts at every whole position, by plain recursion.
int BestGuillotine(int w, int h, int a, int b, std::map<std::pair<int, int>, int>& memo) {
    if (const auto found = memo.find({w, h}); found != memo.end()) {
        return found->second;
    }
    int best = std::max((w / a) * (h / b), (w / b) * (h / a));
    // Cuts run from 1 to w - 1, so both pieces are non-empty and smaller than the whole, and the
    // recursion ends.
    for (int cut = 1; cut < w; ++cut) {
        best = std::max(best, BestGuillotine(cut, h, a, b, memo) + BestGuillotine(w - cut, h, a, b, memo));
    }
    for (int cut = 1; cut < h; ++cut) {
        best = std::max(best, BestGuillotine(w, cut, a, b, memo) + BestGuillotine(w, h - cut, a, b, memo));
    }
    memo[{w, h}] = best;
    return best;
}

TEST(PackLayer, MatchesAnExhaustiveSearchOnSmallDecks) {
    const std::pair<int, int> boxes[] = {{2, 1}, {3, 2}, {3, 1}, {4, 3}, {5, 2}, {5, 3}, {4, 1}};
    for (const auto& [a, b] : boxes) {
        for (int w = 1; w <= 11; ++w) {
            for (int h = 1; h <= 9; ++h) {
                // Failures inside the helper report the helper's own lines; the trace adds which
                // box and deck were being tried.
                SCOPED_TRACE(testing::Message() << a << "x" << b << " on " << w << "x" << h);
                const TPalletSize deck{double(w), double(h)};
                const TPalletLayer layer = PackLayer(deck, a, b);
                ExpectValidLayer(layer, deck, a, b);
                std::map<std::pair<int, int>, int> memo;
                EXPECT_GE(layer.Count, BestGuillotine(w, h, a, b, memo));
                // Exact equality fails both for a missed layout and for a count too high to be
                // real. Whole-number sizes are what make the grid search a true optimum here.
                EXPECT_EQ(layer.Count, TExhaustive(w, h, a, b).Best());
            }
        }
    }
}

struct TLayerCase {
    const char* Name;
    TPalletSize Pallet;
    double Length, Width;
    std::int32_t Count;
    TLayerPattern Pattern;
};
void PrintTo(const TLayerCase& c, std::ostream* os) {
    *os << c.Name;
}

class PackLayerCase : public testing::TestWithParam<TLayerCase> {};

TEST_P(PackLayerCase, LaysTheKnownCount) {
    const TLayerCase& c = GetParam();
    const TPalletLayer layer = PackLayer(c.Pallet, c.Length, c.Width);
    ExpectValidLayer(layer, c.Pallet, c.Length, c.Width);
    EXPECT_EQ(layer.Count, c.Count);
    EXPECT_EQ(layer.Pattern, c.Pattern);
    // Written as a negated comparison because the invalid cases pass through it too: a NaN length
    // makes the bound NaN, against which EXPECT_LE would fail, and a zero width makes it infinite.
    EXPECT_FALSE(layer.Count > std::floor(c.Pallet.Length * c.Pallet.Width / (c.Length * c.Width)));
}

// The pinwheel fits because 600 + 400 fills each 1000 side, leaving a 200 x 200 hole. For 250 x
// 150 the area allows 960000 / 37500 = 25.6, so 25 is the most possible.
INSTANTIATE_TEST_SUITE_P(
    Decks, PackLayerCase,
    testing::Values(TLayerCase{"Box400x300", {1200, 800}, 400, 300, 8, TLayerPattern::Uniform},
                    TLayerCase{"Box600x400", {1200, 800}, 600, 400, 4, TLayerPattern::Uniform},
                    // Turned, 300 along 1200 four times and 400 twice along 800.
                    TLayerCase{"Box300x400", {1200, 800}, 300, 400, 8, TLayerPattern::Uniform},
                    // Rows lay four either way round; a pinwheel six.
                    TLayerCase{"Box408x308", {1200, 800}, 408, 308, 6, TLayerPattern::FiveBlock},
                    TLayerCase{"Box250x150", {1200, 800}, 250, 150, 25, TLayerPattern::Guillotine},
                    // Four round a hole in the middle; straight cuts lay three.
                    TLayerCase{"Pinwheel", {1000, 1000}, 600, 400, 4, TLayerPattern::FiveBlock},
                    TLayerCase{"EdgeToEdge", {1200, 1000}, 400, 250, 12, TLayerPattern::Uniform},
                    TLayerCase{"LargerThanDeck", {1200, 800}, 1300, 100, 0, TLayerPattern::None},
                    TLayerCase{"ZeroWidth", {1200, 800}, 400, 0, 0, TLayerPattern::None},
                    TLayerCase{"NaNLength", {1200, 800}, std::nan(""), 300, 0, TLayerPattern::None}));

// Fractional sizes are outside the grid search, so the count is only bracketed. 1200 / 37.3 gives
// 32 and 1000 / 21.9 gives 45, so plain rows already reach 1440.
TEST(PackLayer, LaysSmallBoxesWithinTheAreaBound) {
    const TPalletSize deck{1200, 1000};
    const TPalletLayer layer = PackLayer(deck, 37.3, 21.9);
    ExpectValidLayer(layer, deck, 37.3, 21.9);
    EXPECT_GE(layer.Count, 32 * 45); // rows along the length
    EXPECT_LE(layer.Count, 1468);    // the area bound
}

TEST(PackLayer, ADeckFarLargerThanTheBoxIsCountedInRows) {
    // A million boxes one way round, 1.2 million the other: counted, none placed.
    const TPalletLayer huge = PackLayer({1e6, 1e6}, 1000, 800);
    // 1000 boxes along one side times 1250 along the other. Boxes stays empty, so
    // ExpectValidLayer, which wants one placed box for each counted, is not used.
    EXPECT_EQ(huge.Count, 1'250'000);
    EXPECT_EQ(huge.Pattern, TLayerPattern::Uniform);
    EXPECT_TRUE(huge.Boxes.empty());
    // Beyond the count's range it stops at the largest.
    EXPECT_EQ(PackLayer({1e300, 1e300}, 1, 1).Count, std::numeric_limits<std::int32_t>::max());
}

struct THeightCase {
    const char* Name;
    double Load, Pallet, Box;
    std::int32_t Layers;
};
void PrintTo(const THeightCase& c, std::ostream* os) {
    *os << c.Name;
}
class LayerCountCase : public testing::TestWithParam<THeightCase> {};

TEST_P(LayerCountCase, CountsWholeLayers) {
    const THeightCase& c = GetParam();
    EXPECT_EQ(LayerCount(c.Load, c.Pallet, c.Box), c.Layers);
}

// The pallet's own height comes off first: 1800 - 144 = 1656, and 1656 / 276 is exactly 6, while
// 276.0001 gives 5. A zero box height or an infinite load gives 0 layers rather than an unbounded
// count.
INSTANTIATE_TEST_SUITE_P(Heights, LayerCountCase,
                         testing::Values(THeightCase{"ExactlySix", 1800, 144, 276, 6},
                                         THeightCase{"JustUnderSix", 1800, 144, 276.0001, 5},
                                         // 0.3 + 3 · 0.1 is a hair above 0.6 in binary.
                                         THeightCase{"ExactInDecimal", 0.6, 0.3, 0.1, 3},
                                         THeightCase{"OneLayer", 1800, 144, 1656, 1},
                                         THeightCase{"TallerThanTheLoad", 1800, 144, 1657, 0},
                                         THeightCase{"PalletAboveTheLimit", 100, 144, 10, 0},
                                         THeightCase{"ZeroHeight", 1800, 144, 0, 0},
                                         THeightCase{"InfiniteLoad", INFINITY, 144, 10, 0}));

// The layer is packed by outer size: 408 x 308 lays six where 400 x 300 would lay eight on the
// 1200 x 800 deck above. Six layers of six make 36 boxes, and six layers on each of two pallets
// make a stack of 12, whatever the box's own stack count of 8 says.
TEST(PlanPallet, StacksTheLayersOfEveryPallet) {
    const TBoxInput box{400, 300, 250, 3, TStorageTerm::NotSpecified, 8, TBoardType::ThreeLayer};
    TPalletInput pallet;
    pallet.PalletsStacked = 2;
    const TPalletPlan plan = PlanPallet(box, 4, pallet);
    EXPECT_EQ(plan.Outer, (TOuterSize{408, 308, 266}));
    EXPECT_EQ(plan.Layer.Count, 6);
    EXPECT_EQ(plan.Layers, 6); // 1656 / 266 = 6.2
    EXPECT_EQ(plan.BoxesPerPallet, 36);
    EXPECT_EQ(plan.StackCount, 12);
}

// Length and width grow by two thicknesses and height by four. The five-layer figures imply 7: 400
// + 14 = 414 and 250 + 28 = 278. The three-layer ones imply 4: 408 and 266.
TEST(OuterSize, AddsTwoWallsAndFourFlaps) {
    const TBoxInput box{400, 300, 250, 3, TStorageTerm::NotSpecified, 8, TBoardType::FiveLayer};
    EXPECT_EQ(OuterSize(box, DefaultBoardThickness(TBoardType::FiveLayer)), (TOuterSize{414, 314, 278}));
    EXPECT_EQ(OuterSize(box, DefaultBoardThickness(TBoardType::ThreeLayer)), (TOuterSize{408, 308, 266}));
}

TEST(McKeeStrength, WorksTheHandCase) {
    const TBoxInput box{400, 300, 250, 3, TStorageTerm::NotSpecified, 8, TBoardType::ThreeLayer};
    const std::optional<double> strength = McKeeStrength(2.2, 4, box);
    // Stops the test before an empty optional is dereferenced.
    ASSERT_TRUE(strength);
    // 1400 is the perimeter, 2 * (400 + 300), and 4 the board thickness; the root of 5600 is about
    // 74.83.
    EXPECT_NEAR(*strength, 5.87 * 2.2 * std::sqrt(4.0 * 1400), 1e-9);
    EXPECT_NEAR(*strength, 966.4, 0.1);
    // The load is 9.81 x 1.85 x 3 x 7, seven boxes resting on the lowest of eight, and 966.4 /
    // 381.1185 is about 2.536.
    const std::optional<double> margin = StrengthMargin(strength, 381.1185);
    ASSERT_TRUE(margin);
    EXPECT_NEAR(*margin, 2.536, 0.001);
}

// A length of -400 makes the perimeter -200, which has no real root. A margin needs a positive
// force and a known strength, so anything else gives an empty optional instead of an infinite or
// negative ratio.
TEST(McKeeStrength, HasNoFigureOrMarginWithoutMeaning) {
    const TBoxInput negative{-400, 300, 250, 3, TStorageTerm::NotSpecified, 8, TBoardType::ThreeLayer};
    EXPECT_FALSE(McKeeStrength(2.2, 4, negative));
    const TBoxInput box{400, 300, 250, 3, TStorageTerm::NotSpecified, 1, TBoardType::ThreeLayer};
    EXPECT_FALSE(McKeeStrength(2.2, std::nan(""), box));
    EXPECT_FALSE(StrengthMargin(966.0, 0));  // one box: no force
    EXPECT_FALSE(StrengthMargin(966.0, -5)); // no boxes: a negative force
    EXPECT_FALSE(StrengthMargin(std::nullopt, 381));
}

} // namespace
} // namespace tarnel
