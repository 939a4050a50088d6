/*
 * Turns one TCalculationRecord into the texts shown to the user: labelled items, a table of
 * grades, reasoning lines, a status line, a verdict and a complete HTML sheet. CalculationItems
 * and GradeTable gather plain, unescaped text into structures, and the HTML functions lay those
 * structures out, escaping the text as they write it. NoticeLines and OtherTypeSuggestion feed
 * both the notes and the status line, so the two agree in wording and order. Nothing is kept
 * between calls: the record is only read, and the decimal separator is handed down to the number
 * formatting.
 */
#include "CalculationReport.h"
#include "Version.h"

#include "ChoiceTexts.h"
#include "Concat.h"
#include "EstimateReport.h"
#include "FormTexts.h"
#include "GradeCatalogue.h"
#include "NoticeTexts.h"
#include "NumberText.h"
#include "PalletTexts.h"
#include "Quantities.h"
#include "ReportTexts.h"
#include "RequirementTables.h"
#include "RussianPlural.h"
#include "TextExcerpt.h"

#include <array>
#include <cmath>
#include <string>

namespace tarnel::report {

namespace {

using texts::Concat;
using texts::Integer;

// NotComputable leaves the switch for the shared return below, so a kind outside the listed ones
// would also read as unknown.
std::u16string StackLimitText(const TStackLimit& limit) {
    switch (limit.Kind) {
    case TStackLimit::TKind::Count:
        return Integer(limit.Count);
    case TStackLimit::TKind::TableLimit:
        return Integer(limit.Count).append(texts::StackLimitAtTableEdge);
    case TStackLimit::TKind::NoLimit:
        return std::u16string(texts::StackLimitNone);
    case TStackLimit::TKind::NotComputable:
        break;
    }
    return std::u16string(texts::StackLimitUnknown);
}

// A stack limit below the count asked for is marked as any other property below its requirement.
TGradeCell StackCell(const TStackLimit& limit, std::int32_t required) {
    // Only these two kinds are compared by their count. For the others the count is not looked at,
    // and the cell is never marked.
    const bool counted =
        limit.Kind == TStackLimit::TKind::Count || limit.Kind == TStackLimit::TKind::TableLimit;
    // A limit equal to the requirement is enough: 5 against 5 stays unmarked, 5 against 6 is
    // marked.
    const bool below = counted && limit.Count < required;
    const std::u16string text = StackLimitText(limit);
    // The sign goes into the text and the flag beside it, because GradeTableHtml colours a cell by
    // the flag and does not search the text for the sign.
    return {below ? Concat({text, u" ", BelowSign}) : text, below};
}

// McKee's strength of a grade and, in brackets, its margin; marked below when the margin is under 1.
TGradeCell StrengthCell(const TBoxEstimate& estimate, std::size_t grade, char16_t separator) {
    // A grade without an estimate gives a null pointer here. Its cell is a dash with no mark,
    // since there is nothing to compare.
    const TGradeStrength* strength = estimate.Of(grade);
    if (strength == nullptr) {
        return {u"—"};
    }
    std::u16string text = StrengthText(strength->Strength, separator);
    if (strength->Margin) {
        text += Concat({u" (", MarginText(strength->Margin, separator), u")"});
    }
    // The margin is tested for presence before it is read, so a strength without a margin is never
    // marked. The comparison uses the number itself and not its text: 0.99 is marked, exactly 1 is
    // not.
    const bool below = strength->Margin && *strength->Margin < 1;
    return {below ? Concat({text, u" ", BelowSign}) : text, below};
}

// The text of a choice, as its list shows it; empty for an index outside the list.
template <std::size_t N>
std::u16string ChoiceText(const std::array<std::u16string_view, N>& texts, auto choice) {
    // A negative choice becomes a very large unsigned number, so the single comparison with N
    // catches both ends. In a list of three, both 3 and -1 give the empty text.
    const auto index = static_cast<std::size_t>(choice);
    return index < N ? std::u16string(texts[index]) : std::u16string();
}

// Collects the notes in reading order: the notices, then the suggestion of the other board type,
// then the warning that the inputs have changed since. With none of them the list is empty.
TLabelledValues NoteItems(const TCalculationRecord& record) {
    TLabelledValues notes;
    // The vector returned by NoticeLines lives until the loop ends and belongs to nobody else, so
    // its strings can be moved out.
    for (std::u16string& line : NoticeLines(record)) {
        notes.push_back({std::u16string(texts::NoteLabel), std::move(line)});
    }
    // As the status line says it: with no grade of this type, the other type's grade is the answer.
    if (std::u16string other = OtherTypeSuggestion(record.Input, record.Explanation); !other.empty()) {
        notes.push_back({std::u16string(texts::NoteLabel), std::move(other)});
    }
    if (record.InputsChangedSince) {
        // This warning has its own label and is added only here. StatusLine, which takes the same
        // notices, does not carry it.
        notes.push_back({std::u16string(texts::AttentionLabel),
                         std::u16string(record.InputsPlace == TInputsPlace::Page ? InputsChangedOnPageLine
                                                                                 : InputsChangedLine)});
    }
    return notes;
}

bool IsThreeLayer(const TBoxInput& input) {
    return input.BoardType == TBoardType::ThreeLayer;
}

} // namespace

// The order is fixed here for the notes and the status line alike: the notices of the result, then
// the record's own, then the one about the margin.
std::vector<std::u16string> NoticeLines(const TCalculationRecord& record) {
    std::vector<std::u16string> lines;
    for (const std::u16string_view notice : NoticeTextsOf(record.Explanation.Result.Notices)) {
        lines.emplace_back(notice);
    }
    lines.insert(lines.end(), record.OwnNotices.begin(), record.OwnNotices.end());
    // An empty text means there is nothing to say about the margin. Adding it anyway would put a
    // blank note in the list.
    if (std::u16string margin = MarginNotice(record.Estimate); !margin.empty()) {
        lines.push_back(std::move(margin));
    }
    return lines;
}

// Builds the message for a stack count that was not accepted: the typed text is shortened first
// and escaped afterwards, so the quoted form can be longer than twenty units.
std::u16string StackCountRejected(std::u16string_view typed, TStackCountRefusal why, int used, int minimum,
                                  int maximum) {
    // Twenty UTF-16 units, the pair of a character beyond the basic plane never split.
    std::size_t length = std::min<std::size_t>(typed.size(), 20);
    // With 25 units typed and a high surrogate at index 19, the length drops to 19 and the whole
    // pair is left out. The first test keeps an empty text from being indexed at -1; the second
    // leaves a text that was not shortened as it is.
    if (length > 0 && length < typed.size() && typed[length - 1] >= 0xD800 && typed[length - 1] < 0xDC00) {
        --length;
    }
    // Quoted as messages quote a user's text: a line break or a direction override shown, not obeyed.
    std::u16string quoted;
    for (const char16_t unit : typed.substr(0, length)) {
        // An empty escape means the unit can be shown as it stands.
        const std::string escape = QuotedEscape(unit);
        if (escape.empty()) {
            quoted += unit;
        } else {
            // The escape is char text and is widened one char to one UTF-16 unit, which is right
            // for ASCII only.
            quoted.append(escape.begin(), escape.end());
        }
    }
    const std::u16string_view needs =
        why == TStackCountRefusal::NotWhole ? StackCountNotWhole : StackCountOutOfRange;
    // The count in use goes last here, although it comes before the limits in this function's own
    // parameters. All three are int, so a swap would compile unnoticed.
    return texts::StackCountRejectedWords(quoted, needs, minimum, maximum, used);
}

// Joins the groups into one list in the order in which they are read, with the single Method item
// in front. The groups themselves are copied and stay usable.
TLabelledValues TCalculationItems::All() const {
    TLabelledValues all{Method};
    for (const TLabelledValues* part : {&Inputs, &Results, &Estimate, &Notes}) {
        all.insert(all.end(), part->begin(), part->end());
    }
    return all;
}

// Gathers everything the record has to show as pairs of label and value. The sheet, the details
// and All() draw on these groups, so a quantity added here appears wherever its group is shown.
TCalculationItems CalculationItems(const TCalculationRecord& record, char16_t separator) {
    using texts::TQuantity;
    const TBoxInput& in = record.Input;
    const TBoardResult& r = record.Explanation.Result;
    const auto item = [](TQuantity quantity, std::u16string value) {
        const texts::TQuantityTexts& q = texts::Quantity(quantity);
        // The dimensions' unit stands in the caption above them, and the net mass ends in a full stop.
        const bool dimension = q.Unit == texts::Quantity(TQuantity::Length).Unit;
        std::u16string label = dimension ? Concat({q.Label, u", ", q.Unit}) : std::u16string(q.Label);
        // Runs after the unit was added, so it looks at the end of the finished label, and it
        // removes one full stop at most.
        if (label.ends_with(u'.')) {
            label.pop_back();
        }
        return TLabelledValue{std::move(label), std::move(value)};
    };
    // FormatGeneral writes up to fifteen significant digits without trailing zeros: 381.1185 with
    // a comma as separator becomes 381,1185, and 8 stays 8.
    const auto number = [separator](double value) {
        return FormatGeneral(value, separator);
    };
    // The braces fill the members by position: method, inputs, results, estimate, notes. Groups of
    // the same type could be swapped here without an error, so keep this order in step with the
    // struct.
    TCalculationItems items{
        {std::u16string(texts::MethodLabel), std::u16string(texts::MethodValue)},
        {
            item(TQuantity::Length, number(in.Length)),
            item(TQuantity::Width, number(in.Width)),
            item(TQuantity::Height, number(in.Height)),
            item(TQuantity::NetMass, number(in.NetMass)),
            item(TQuantity::StorageTerm, ChoiceText(StorageTermTexts, in.StorageTerm)),
            item(TQuantity::BoardType, ChoiceText(BoardTypeTexts, in.BoardType)),
            item(TQuantity::StackCount, Integer(in.StackCount)),
        },
        {
            item(TQuantity::CompressionForce, number(r.CompressionForce)),
            item(TQuantity::StackLoad, number(r.StackLoad)),
            item(TQuantity::EdgeCrush, number(r.EdgeCrush)),
            item(TQuantity::Burst, number(r.Burst)),
            item(TQuantity::CreaseTear, number(r.CreaseTear)),
            item(TQuantity::Grade, std::u16string(GradeName(r.Grade))),
        },
        EstimateItems(record, separator),
        NoteItems(record),
    };
    // The box's name first, where it has one.
    if (!record.Name.empty()) {
        items.Inputs.insert(items.Inputs.begin(), {std::u16string(texts::NameCaption), record.Name});
    }
    return items;
}

// Each item becomes a line of its own with a tab between label and value. The last line ends in a
// line break too, and an empty list gives an empty text.
std::u16string ItemsAsText(const TLabelledValues& items) {
    std::u16string text;
    for (const TLabelledValue& item : items) {
        text += Concat({item.Label, u"\t", item.Value, u"\n"});
    }
    return text;
}

// Goes through the source once and writes to a separate string, so the ampersand of an entity just
// written is not escaped again. An apostrophe passes unchanged: the result is meant for the text
// of an element, not for the single-quoted attributes used in this code.
std::u16string HtmlEscaped(std::u16string_view text) {
    std::u16string escaped;
    escaped.reserve(text.size());
    for (const char16_t c : text) {
        switch (c) {
        case u'&':
            escaped += u"&amp;";
            break;
        case u'<':
            escaped += u"&lt;";
            break;
        case u'>':
            escaped += u"&gt;";
            break;
        case u'"':
            escaped += u"&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Labels and values are escaped here, so callers pass plain text; text escaped beforehand would
// show its entities. The Sheet style adds the column width, the padding and the bold values, any
// other style gives a bare table.
std::u16string ItemsAsHtml(const TLabelledValues& items, TTableStyle style) {
    const bool sheet = style == TTableStyle::Sheet;
    std::u16string html = sheet ? u"<table cellspacing='0' cellpadding='2'>" : u"<table>";
    for (const TLabelledValue& item : items) {
        html += Concat({sheet ? u"<tr><td width='75%'>" : u"<tr><td>", HtmlEscaped(item.Label),
                        sheet ? u"</td><td><b>" : u"</td><td>", HtmlEscaped(item.Value),
                        sheet ? u"</b></td></tr>" : u"</td></tr>"});
    }
    return html + u"</table>";
}

// Builds the table as text and flags, without markup. Header and rows are matched by position
// alone, and GradeTableHtml also relies on the positions, for its widths and its wrapping, so a
// column moved here has to be moved there too.
TGradeTable GradeTable(const TCalculationRecord& record, char16_t separator) {
    const TBoardResult& r = record.Explanation.Result;
    TGradeTable table;
    const auto heading = [](texts::TQuantity quantity) {
        return Concat({texts::Quantity(quantity).Short, u" (", texts::Quantity(quantity).Unit, u")"});
    };
    table.Header = {std::u16string(texts::Quantity(texts::TQuantity::Grade).Short),
                    heading(texts::TQuantity::Burst),
                    heading(texts::TQuantity::CreaseTear),
                    heading(texts::TQuantity::EdgeCrush),
                    std::u16string(texts::LargestStackColumn),
                    std::u16string(texts::StrengthColumn)};
    // The first row holds the requirements, each above the grades' figures for the same column;
    // under the largest stack stands the count asked for. Its closing false keeps it from being
    // highlighted as a chosen grade.
    table.Rows.push_back(TGradeRow{{{std::u16string(texts::RequiredRow)},
                                    {FormatGeneral(r.Burst, separator)},
                                    {FormatGeneral(r.CreaseTear, separator)},
                                    {FormatGeneral(r.EdgeCrush, separator)},
                                    {Integer(record.Input.StackCount)},
                                    {FormatGeneral(r.CompressionForce, separator)}},
                                   false});
    for (const TGradeCheck& check : record.Explanation.Grades) {
        // Whether a figure meets its requirement is taken from the check's flags and not worked
        // out again from the numbers, so the table cannot disagree with the checks.
        const auto property = [&](double value, bool meets) {
            const std::u16string text = FormatGeneral(value, separator);
            return TGradeCell{meets ? text : Concat({text, u" ", BelowSign}), !meets};
        };
        // The strength and the chosen mark both go by check.Index and not by the row's place in
        // the table, which is one further down because of the requirements row.
        table.Rows.push_back(TGradeRow{{{std::u16string(check.Grade.Name)},
                                        property(check.Grade.Burst, check.BurstMeets),
                                        property(check.Grade.CreaseTear, check.CreaseTearMeets),
                                        property(check.Grade.EdgeCrush, check.EdgeCrushMeets),
                                        StackCell(check.LargestStack, record.Input.StackCount),
                                        StrengthCell(record.Estimate, check.Index, separator)},
                                       r.Grade == check.Index});
    }
    return table;
}

// The lines come without a closing full stop: SheetHtml joins them with one and adds the last
// itself, while DetailsSummary shows each on its own line.
std::vector<std::u16string> ReasoningLines(const TCalculationRecord& record, char16_t separator) {
    const TBoardExplanation& e = record.Explanation;
    const auto index = [](std::size_t value) {
        return Integer(static_cast<long long>(value));
    };
    return {
        texts::ShapeFactorReasoning(FormatGeneral(e.ShapeFactor, separator), index(e.EdgeCrushRow),
                                    index(e.EdgeCrushColumn)),
        texts::SmallestDimensionReasoning(FormatGeneral(e.SmallestDimension, separator),
                                          index(e.BurstTearRow), index(e.BurstTearColumn)),
    };
}

// Written whether or not the other type has a suitable grade, so GradeName may get an empty grade
// here. The flag tells the type that was entered, not the other one.
std::u16string OtherTypeLine(const TCalculationRecord& record) {
    return texts::OtherTypeWords(IsThreeLayer(record.Input), GradeName(record.Explanation.OtherTypeGrade));
}

// Gives a text only when no grade of the entered type suits and the other type has one. In all
// other cases it is empty, which NoteItems tests for before adding a note.
std::u16string OtherTypeSuggestion(const TBoxInput& input, const TBoardExplanation& explanation) {
    if (!explanation.NoGradeSuits() || !explanation.OtherTypeGrade) {
        return {};
    }
    return texts::OtherTypeSuggestionWords(IsThreeLayer(input), GradeName(explanation.OtherTypeGrade));
}

namespace {

// When no grade qualifies, which requirements no grade meets.
std::u16string NoSuitableGradeSentence(const TCalculationRecord& record, char16_t separator) {
    const TBoardExplanation& e = record.Explanation;
    const TUnmetRequirements& unmet = e.UnmetByEveryGrade;
    // No single requirement defeats every grade, yet none meets all of them together: say one
    // grade fails only on burst and another only on edge crush. There is then no requirement to
    // name, so a general sentence is used.
    if (!unmet.Any()) {
        return std::u16string(texts::NoGradeMeetsAllThree);
    }
    std::vector<std::u16string> named;
    // From here on, each requirement that no grade meets is named with its required figure and
    // unit, in the order burst, crease tear, edge crush.
    if (unmet.Burst) {
        named.push_back(Concat({texts::UnmetBurst, FormatGeneral(e.Result.Burst, separator), u" ",
                                texts::Quantity(texts::TQuantity::Burst).Unit}));
    }
    if (unmet.CreaseTear) {
        named.push_back(Concat({texts::UnmetCreaseTear, FormatGeneral(e.Result.CreaseTear, separator), u" ",
                                texts::Quantity(texts::TQuantity::CreaseTear).Unit}));
    }
    if (unmet.EdgeCrush) {
        named.push_back(Concat({texts::UnmetEdgeCrush, FormatGeneral(e.Result.EdgeCrush, separator), u" ",
                                texts::Quantity(texts::TQuantity::EdgeCrush).Unit}));
    }
    return texts::NoGradeMeets(Joined(named, u", "));
}

} // namespace

// The inputs, the reasoning, the other type's grade, the estimate and the notes as single lines.
// The method and the results are left out.
std::vector<std::u16string> DetailsSummary(const TCalculationRecord& record, char16_t separator) {
    const TCalculationItems items = CalculationItems(record, separator);
    std::vector<std::u16string> lines;
    for (const TLabelledValue& item : items.Inputs) {
        lines.push_back(Concat({item.Label, u": ", item.Value}));
    }
    for (std::u16string& line : ReasoningLines(record, separator)) {
        lines.push_back(std::move(line));
    }
    lines.push_back(OtherTypeLine(record));
    for (const TLabelledValue& item : items.Estimate) {
        lines.push_back(Concat({item.Label, u": ", item.Value}));
    }
    for (const TLabelledValue& note : items.Notes) {
        lines.push_back(Concat({note.Label, u": ", note.Value}));
    }
    return lines;
}

std::u16string StatusLine(const TCalculationRecord& record) {
    std::u16string line;
    for (const std::u16string& notice : NoticeLines(record)) {
        AppendNotice<char16_t>(line, notice);
    }
    // The suggestion may be empty and is passed on without a test, so AppendNotice has to cope
    // with an empty notice.
    AppendNotice<char16_t>(line, OtherTypeSuggestion(record.Input, record.Explanation));
    return line;
}

// The chosen grade holds fewer boxes than asked only because the edge crush table ends at 5000 N:
// says so, so that its marked stack cell does not seem to contradict the choice.
std::u16string PastTheTableSentence(const TCalculationRecord& record) {
    const TBoardExplanation& e = record.Explanation;
    for (const TGradeCheck& check : e.Grades) {
        const TStackLimit& limit = check.LargestStack;
        // All three conditions are needed: the chosen grade, a limit set by the table's edge, and
        // fewer boxes than asked for. If the table ends at 5 boxes, asking for 6 brings the
        // sentence and asking for 5 does not.
        if (check.Index == e.Result.Grade && limit.Kind == TStackLimit::TKind::TableLimit &&
            limit.Count < record.Input.StackCount) {
            // The force is a whole number, so no decimal mark appears in it, and the fixed point
            // spares this function a separator parameter.
            return texts::PastTheTableWords(
                FormatGeneral(EdgeCrushLastForceKey, u'.'), limit.Count,
                texts::PluralForm(limit.Count, texts::BoxesOne, texts::BoxesFew, texts::BoxesMany));
        }
    }
    return {};
}

// The rule explaining the sign is always part of the verdict. The sentence about the table is
// joined to it with no space added here, so it must bring its own; when it is empty the rule
// stands alone.
std::u16string VerdictText(const TCalculationRecord& record, char16_t separator) {
    const std::u16string rule = texts::RuleWithSign(GradeSelectionRule, BelowSign);
    return record.Explanation.NoGradeSuits()
               ? Concat({NoSuitableGradeSentence(record, separator), u" ", rule})
               : rule + PastTheTableSentence(record);
}

namespace {

std::u16string GradeTableHtml(const TGradeTable& table) {
    std::u16string html = u"<table border='1' cellspacing='0' cellpadding='2' width='100%'><tr>";
    // Each column as wide as its header's longest word needs, the rest to the stack's words.
    constexpr std::array<std::u16string_view, 6> widths{u"10%", u"19%", u"17%", u"15%", u"23%", u"16%"};
    for (std::size_t column = 0; column < table.Header.size(); ++column) {
        // The six widths add up to 100%. A column beyond them would get an empty width and not
        // read past the array.
        html += Concat({u"<th width='", column < widths.size() ? widths[column] : u"", u"'>",
                        HtmlEscaped(table.Header[column]), u"</th>"});
    }
    html += u"</tr>";
    for (const TGradeRow& row : table.Rows) {
        html += row.Chosen ? Concat({u"<tr class='chosen' style='font-weight:bold; background-color:",
                                     ChosenColour, u"'>"})
                           : u"<tr>";
        for (std::size_t column = 0; column < row.Cells.size(); ++column) {
            const TGradeCell& cell = row.Cells[column];
            // A figure and its mark stay on one line; the stack's words ("5 (предел таблицы) ↓") may
            // wrap, so that they do not squeeze the headers into breaking inside a word.
            const bool last = column == 4;
            // Index 4 is the largest stack column in the order GradeTable fills, with the strength
            // column still to follow. The opening tag is left unfinished here.
            html += Concat({u"<td align='center'", last ? u"" : u" style='white-space:nowrap'"});
            // Both branches close the tag begun above; the marked one first adds its colour and
            // class.
            html += cell.BelowRequirement ? Concat({u" bgcolor='", BelowColour, u"' class='below'>"}) : u">";
            html += Concat({HtmlEscaped(cell.Text), u"</td>"});
        }
        html += u"</tr>";
    }
    return html + u"</table>";
}

// Escapes its argument, so it takes plain text only. Ready-made HTML would appear on the page as
// visible markup.
std::u16string Paragraph(std::u16string_view text) {
    return Concat({u"<p>", HtmlEscaped(text), u"</p>"});
}

} // namespace

// Puts the whole sheet together in reading order, from title and date to the line with the
// version. The headings from texts go in unescaped and must therefore be valid HTML as they stand,
// while the date and the record's texts are escaped.
std::u16string SheetHtml(const TCalculationRecord& record, char16_t separator, std::u16string_view date,
                         TLayerPicture picture) {
    const TCalculationItems items = CalculationItems(record, separator);
    std::u16string html = Concat(
        {u"<h2>", HtmlEscaped(MethodTitle), u"</h2><p>", texts::SheetDate, HtmlEscaped(date), u"</p>"});
    html += Concat({u"<h3>", texts::SheetInputs, u"</h3>", ItemsAsHtml(items.Inputs, TTableStyle::Sheet)});
    html += Concat({u"<h3>", texts::SheetResults, u"</h3>", ItemsAsHtml(items.Results, TTableStyle::Sheet)});
    // Beyond the standard, in one paragraph, so that the longest sheet stays on one page; with a
    // pallet, its layer beside it. The picture comes from the view, which draws the layer its own
    // way (LayerPictureName).
    if (!record.Estimate.Grades.empty()) {
        const std::u16string paragraph =
            Concat({u"<p><b>", texts::SheetBeyondStandard, u"</b> ",
                    HtmlEscaped(EstimateSentence(record.Estimate, separator)), u"</p>"});
        // Both are needed: the estimate's pallet result shows there is a layer to draw, and
        // PalletGiven holds the deck's measurements for the picture.
        if (record.Estimate.Pallet && record.Estimate.PalletGiven) {
            const TPalletSize deck = record.Estimate.PalletGiven->Pallet;
            // Keeps the deck's proportions at a width of 240: a deck 1200 long and 800 wide gives
            // a height of 160. The length must not be zero. Only the linked image uses this
            // height, since LayerSvg is given just the width.
            const int height = static_cast<int>(std::lround(240 * deck.Width / deck.Length));
            const std::u16string image = picture == TLayerPicture::InlineSvg
                                             ? LayerSvg(record.Estimate, 240)
                                             : Concat({u"<img src='", LayerPictureName,
                                                       u"' width='240' height='", Integer(height), u"'>"});
            html += Concat({u"<table cellspacing='0' cellpadding='0'><tr><td>", paragraph,
                            u"</td><td style='padding-left:8px'>", image, u"</td></tr></table>"});
        } else {
            html += paragraph;
        }
    }
    for (const TLabelledValue& note : items.Notes) {
        html += Concat({u"<p><b>", HtmlEscaped(note.Label), u":</b> ", HtmlEscaped(note.Value), u"</p>"});
    }
    // Two lines A and B become "A. B." in one paragraph: the join puts the stop between them and
    // the last one is added after it.
    html += Concat({u"<h3>", texts::GradeReasoning, u"</h3>",
                    Paragraph(Joined(ReasoningLines(record, separator), u". ") + u".")});
    html += GradeTableHtml(GradeTable(record, separator));
    html += Paragraph(OtherTypeLine(record));
    html += Paragraph(VerdictText(record, separator));
    // The version is char text, widened one char at a time below, so it has to be ASCII.
    const std::string_view version = TARNEL_VERSION;
    html += Concat({u"<p style='color:#555555'>tarnel ", std::u16string(version.begin(), version.end()),
                    texts::SheetMadeBy, u"</p>"});
    return html;
}

// The separator goes between the texts only, not before the first or after the last: two texts
// with ", " give "a, b", one text stays as it is, and an empty list gives an empty string.
std::u16string Joined(const std::vector<std::u16string>& texts, std::u16string_view separator) {
    std::u16string joined;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        joined += k == 0 ? u"" : separator;
        joined += texts[k];
    }
    return joined;
}

} // namespace tarnel::report
