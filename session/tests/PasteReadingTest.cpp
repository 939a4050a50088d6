#include "PasteReading.h"

#include "FormTexts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tarnel::session {
namespace {

struct TPasteCase {
    std::u16string Text;
    TPasteTarget Target;
    TPasteKind Kind;
    std::u16string Line; // with Fill: what the status line says; else the message
    char16_t Separator = u',';
};

void PrintTo(const TPasteCase& c, std::ostream* os) {
    std::string text;
    for (const char16_t ch : c.Text) {
        text += ch < 0x80 ? static_cast<char>(ch) : '?';
    }
    *os << '"' << text << "\" into " << (c.Target == TPasteTarget::Form ? "the form" : "an entry")
        << " with '" << static_cast<char>(c.Separator) << "'";
}

class PasteDecision : public testing::TestWithParam<TPasteCase> {};

TEST_P(PasteDecision, FillsRefusesOrPastesAsTyped) {
    const TPasteCase& c = GetParam();
    const TPasteDecision decision = DecidePaste(c.Text, c.Separator, c.Target);
    EXPECT_EQ(decision.Kind, c.Kind);
    EXPECT_EQ(decision.Kind == TPasteKind::Fill ? PastedLine(decision.Box, c.Separator) : decision.Message,
              c.Line);
}

constexpr auto kForm = TPasteTarget::Form;
constexpr auto kEntry = TPasteTarget::DimensionEntry;
const std::u16string kHint(texts::PasteHint);

// A number beyond the double range: the system's own message, and above it the Russian line that
// says which number of the text it was, as an entry's error says which entry.
TEST(PasteDecision, AnOverflowSaysWhichNumberWasNotRead) {
    const struct {
        std::u16string Text;
        std::u16string Line;
    } cases[]{
        {std::u16string(1'000'000, u'9'),
         u"Длина в тексте буфера обмена: число слишком велико; ящик не вставлен."},
        {u"600x1e400x300", u"Ширина в тексте буфера обмена: число слишком велико; ящик не вставлен."},
        {u"600; 400; 1e400", u"Высота в тексте буфера обмена: число слишком велико; ящик не вставлен."},
        {u"600x400x300, 1e400 кг",
         u"Масса нетто в тексте буфера обмена: число слишком велико; ящик не вставлен."},
    };
    for (const auto& c : cases) {
        const TPasteDecision decision = DecidePaste(c.Text, u',', TPasteTarget::Form);
        EXPECT_EQ(decision.Kind, TPasteKind::Error);
        EXPECT_EQ(decision.Message, u"Floating point overflow.");
        EXPECT_EQ(decision.Line, c.Line);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Readings, PasteDecision,
    testing::Values(
        // thousands grouped by a space, in threes
        TPasteCase{u"Габариты: 1 200 x 800 x 600", kForm, TPasteKind::Fill,
                   u"Вставлено: 1200 × 800 × 600 мм."},
        TPasteCase{u"1 200х800х600 мм", kEntry, TPasteKind::Fill, u"Вставлено: 1200 × 800 × 600 мм."},
        // a number of a label or code is no sign and no thousands group: the box after it
        TPasteCase{u"Ящик 2 600х400х300", kForm, TPasteKind::Fill, u"Вставлено: 600 × 400 × 300 мм."},
        TPasteCase{u"Ящик Т-23 385х285х200 мм", kForm, TPasteKind::Fill, u"Вставлено: 385 × 285 × 200 мм."},
        TPasteCase{u"Ящик Т-23 385х285х200 мм", kEntry, TPasteKind::Fill, u"Вставлено: 385 × 285 × 200 мм."},
        TPasteCase{u"ГОСТ 9142-90 385х285х200", kForm, TPasteKind::Fill, u"Вставлено: 385 × 285 × 200 мм."},
        TPasteCase{u"Ящик №2 385х285х200", kForm, TPasteKind::Fill, u"Вставлено: 385 × 285 × 200 мм."},
        TPasteCase{u"Поз. 3 385х285х200 мм", kForm, TPasteKind::Fill, u"Вставлено: 385 × 285 × 200 мм."},
        TPasteCase{u"Ящик П-32 600x400x300", kForm, TPasteKind::Fill, u"Вставлено: 600 × 400 × 300 мм."},
        TPasteCase{u"Ящик П-32 600x400x300", kForm, TPasteKind::Fill, u"Вставлено: 600 × 400 × 300 мм.",
                   u'.'},
        // the net mass, never the gross
        TPasteCase{u"брутто 9 кг, нетто 8,5 кг, 385х285х200", kForm, TPasteKind::Fill,
                   u"Вставлено: 385 × 285 × 200 мм, масса 8,5 кг."},
        TPasteCase{u"385х285х200 мм, масса брутто 9,2 кг", kForm, TPasteKind::Fill,
                   u"Вставлено: 385 × 285 × 200 мм."},
        TPasteCase{u"385х285х200 мм, масса брутто 9,2 кг", kForm, TPasteKind::Fill,
                   u"Вставлено: 385 × 285 × 200 мм.", u'.'},
        // of two triples, the inner size
        TPasteCase{u"Наружные 391х291х207, внутренние 385х285х200", kForm, TPasteKind::Fill,
                   u"Вставлено: 385 × 285 × 200 мм."},
        TPasteCase{u"391х291х207, 385х285х200", kForm, TPasteKind::Hint, kHint},
        // a decimal comma under the full stop: refused, never read as two numbers
        TPasteCase{u"385,5х285х200", kForm, TPasteKind::Hint, kHint, u'.'},
        TPasteCase{u"385,5х285х200", kEntry, TPasteKind::Hint, kHint, u'.'},
        TPasteCase{u"385.5х285х200", kForm, TPasteKind::Fill, u"Вставлено: 385.5 × 285 × 200 мм.", u'.'},
        TPasteCase{u"Ящик 600х400х300 мм, 12,5 кг", kForm, TPasteKind::Hint, kHint, u'.'},
        TPasteCase{u"Ящик 600х400х300 мм, 12.5 кг", kForm, TPasteKind::Fill,
                   u"Вставлено: 600 × 400 × 300 мм, масса 12.5 кг.", u'.'},
        TPasteCase{u"брутто 9 кг, нетто 8,5 кг, 385х285х200", kForm, TPasteKind::Hint, kHint, u'.'},
        // the mass comes along
        TPasteCase{u"Ящик 600х400х300 мм, 12 кг", kForm, TPasteKind::Fill,
                   u"Вставлено: 600 × 400 × 300 мм, масса 12 кг."},
        TPasteCase{u"Вес 12 kg; 600, 400, 300", kForm, TPasteKind::Fill,
                   u"Вставлено: 600 × 400 × 300 мм, масса 12 кг."},
        TPasteCase{u"0,6 x 0,4 x 0,3 м", kForm, TPasteKind::Fill, u"Вставлено: 600 × 400 × 300 мм."},
        // more than three numbers and no triple: not guessed
        TPasteCase{u"Ящик 3: 600 x 400, высота 300", kForm, TPasteKind::Hint, kHint},
        TPasteCase{u"Ящик 3: 600 x 400, высота 300", kEntry, TPasteKind::Hint, kHint},
        // a count, a mass or a date is no dimension
        TPasteCase{u"2 шт, 600, 400", kForm, TPasteKind::Hint, kHint},
        TPasteCase{u"16.12.2026 600 x 400", kForm, TPasteKind::Hint, kHint},
        // into an entry, one number or no box pastes as typed
        TPasteCase{u"600,5", kEntry, TPasteKind::AsTyped, u""},
        TPasteCase{u"1e400", kEntry, TPasteKind::AsTyped, u""},
        TPasteCase{u"примерно 600", kEntry, TPasteKind::AsTyped, u""},
        TPasteCase{u"600x1e400x300", kEntry, TPasteKind::AsTyped, u""},
        TPasteCase{u"600x1e400x300", kForm, TPasteKind::Error, u"Floating point overflow."},
        TPasteCase{u"600", kForm, TPasteKind::Hint, kHint},
        // the clipboard's text ends at a NUL
        TPasteCase{std::u16string(u"6\0"
                                  u"00x400x300",
                                  11),
                   kForm, TPasteKind::Hint, kHint}));

} // namespace
} // namespace tarnel::session
