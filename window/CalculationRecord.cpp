/*
 * Puts a finished calculation record into the words the user reads: labelled items, the grade
 * table and the sentences about the choice of grade. Nothing is calculated again here; values and
 * flags come from the record, and the functions choose wording, order and number format.
 * CalculationItems builds the items, All joins them into one list, and ItemsAsText or ItemsAsHtml
 * can write such a list out. Measured values go through FormatNumber with the caller's separator,
 * while counts and table positions are printed as plain integers.
 */
#include "window/CalculationRecord.h"

#include "engine/GradeCatalogue.h"
#include "numtext/ChoiceTexts.h"
#include "numtext/NoticeTexts.h"
#include "window/QtText.h"
#include "window/WindowTexts.h"

namespace tarnel::window {

namespace {

// The count is read only for the first two kinds: 12 gives "12", or "12 (предел таблицы)" where
// the table ends. NotComputable leaves the switch and shares the last return with a value outside
// the enumeration.
QString StackLimitText(const tarnel::TStackLimit& limit) {
    switch (limit.Kind) {
    case tarnel::TStackLimit::TKind::Count:
        return QString::number(limit.Count);
    case tarnel::TStackLimit::TKind::TableLimit:
        return QStringLiteral("%1 (предел таблицы)").arg(limit.Count);
    case tarnel::TStackLimit::TKind::NoLimit:
        return QStringLiteral("без ограничения");
    case tarnel::TStackLimit::TKind::NotComputable:
        break;
    }
    return QStringLiteral("не определяется");
}

// The text of a choice, as its list shows it; empty for an index outside the list.
template <std::size_t N> QString ChoiceText(const std::array<std::u16string_view, N>& texts, auto choice) {
    // The cast to an unsigned type turns a negative choice into a huge index, so one comparison
    // covers both ends of the list.
    const auto index = static_cast<std::size_t>(choice);
    return index < N ? ToQString(texts[index]) : QString();
}

QList<TLabelledValue> NoteItems(const TCalculationRecord& record) {
    QList<TLabelledValue> notes;
    for (const QString& line : NoticeLines(record)) {
        notes.append({QStringLiteral("Замечание"), line});
    }
    if (record.InputsChangedSince) {
        notes.append({QStringLiteral("Внимание"), kInputsChangedLine});
    }
    return notes;
}

} // namespace

// The method is wrapped in a list of its own so that + joins lists. Without notes the result has 1
// + 7 + 6 = 14 items.
QList<TLabelledValue> TCalculationItems::All() const {
    return QList<TLabelledValue>{Method} + Inputs + Results + Notes;
}

QStringList NoticeLines(const TCalculationRecord& record) {
    QStringList lines;
    const tarnel::TNotices notices = record.Explanation.Result.Notices;
    // The position in NoticeTexts is also the notice's number, so the table must keep the
    // enumerators' order. Lines come out in table order, whatever order the notices were raised
    // in.
    for (std::size_t k = 0; k < tarnel::NoticeTexts.size(); ++k) {
        if (notices.Has(static_cast<tarnel::TNotice>(k))) {
            lines << ToQString(tarnel::NoticeTexts[k]);
        }
    }
    return lines + record.WindowNotices;
}

// The nested braces fill TCalculationItems by position: method, inputs, results, notes. A
// reordered field there needs the same change here. Only the dimension labels get their unit
// added, and chopped(1) takes off exactly one character, so the net mass label has to end with its
// full stop.
TCalculationItems CalculationItems(const TCalculationRecord& record, char16_t separator) {
    const tarnel::TBoxInput& in = record.Input;
    const tarnel::TBoardResult& r = record.Explanation.Result;
    return {
        {QStringLiteral("Метод"), QStringLiteral("ГОСТ 9142-90")},
        {
            {ToQString(texts::Length) + QStringLiteral(", мм"), FormatNumber(in.Length, separator)},
            {ToQString(texts::Width) + QStringLiteral(", мм"), FormatNumber(in.Width, separator)},
            {ToQString(texts::Height) + QStringLiteral(", мм"), FormatNumber(in.Height, separator)},
            {ToQString(texts::NetMass).chopped(1),
             FormatNumber(in.NetMass, separator)}, // without the label's full stop
            {ToQString(texts::StorageTerm), ChoiceText(tarnel::StorageTermTexts, in.StorageTerm)},
            {ToQString(texts::BoardType), ChoiceText(tarnel::BoardTypeTexts, in.BoardType)},
            {ToQString(texts::StackCount), QString::number(in.StackCount)},
        },
        {
            {ToQString(texts::CompressionForce), FormatNumber(r.CompressionForce, separator)},
            {ToQString(texts::StackLoad), FormatNumber(r.StackLoad, separator)},
            {ToQString(texts::EdgeCrush), FormatNumber(r.EdgeCrush, separator)},
            {ToQString(texts::Burst), FormatNumber(r.Burst, separator)},
            {ToQString(texts::CreaseTear), FormatNumber(r.CreaseTear, separator)},
            {ToQString(texts::Grade), ToQString(tarnel::GradeName(r.Grade))},
        },
        NoteItems(record),
    };
}

// Each line ends with a line break, the last one too; an empty list gives an empty text.
QString ItemsAsText(const QList<TLabelledValue>& items) {
    QString text;
    for (const TLabelledValue& item : items) {
        text += item.Label + u'\t' + item.Value + u'\n';
    }
    return text;
}

QString ItemsAsHtml(const QList<TLabelledValue>& items, TTableStyle style) {
    const bool sheet = style == TTableStyle::Sheet;
    QString html =
        sheet ? QStringLiteral("<table cellspacing='0' cellpadding='2'>") : QStringLiteral("<table>");
    const QString row = sheet ? QStringLiteral("<tr><td width='75%'>%1</td><td><b>%2</b></td></tr>")
                              : QStringLiteral("<tr><td>%1</td><td>%2</td></tr>");
    for (const TLabelledValue& item : items) {
        // Labels and values are escaped because a notice can quote what the user typed. Passing
        // both to one arg call fills the markers in a single pass, so a "%2" inside a label stays
        // as it is. The "%" of the width is not followed by a digit and is no marker.
        html += row.arg(item.Label.toHtmlEscaped(), item.Value.toHtmlEscaped());
    }
    return html + QStringLiteral("</table>");
}

// The cells of each row must follow the header's order: grade, burst, crease tear, edge crush,
// stack.
TGradeTable GradeTable(const TCalculationRecord& record, char16_t separator) {
    const tarnel::TBoardResult& r = record.Explanation.Result;
    TGradeTable table;
    table.Header = QStringList{QStringLiteral("Марка"), QStringLiteral("Продавливание (МПа)"),
                               QStringLiteral("Разрыв по линии рилевки (кН/м)"),
                               QStringLiteral("Торцевое сжатие (кН/м)"),
                               QStringLiteral("Наибольшее число ящиков в штабеле")};
    // The requirement row is never marked as chosen or below. Its last cell is the stack count
    // asked for, to be compared with each grade's limit beneath it.
    table.Rows.append(TGradeRow{{{QStringLiteral("Требуется")},
                                 {FormatNumber(r.Burst, separator)},
                                 {FormatNumber(r.CreaseTear, separator)},
                                 {FormatNumber(r.EdgeCrush, separator)},
                                 {QString::number(record.Input.StackCount)}},
                                false});
    for (const tarnel::TGradeCheck& check : record.Explanation.Grades) {
        // The sign and the flag come from the same test and cannot disagree: a 0,6 that falls
        // short becomes "0,6 ↓" with BelowRequirement set.
        const auto property = [&](double value, bool meets) {
            const QString text = FormatNumber(value, separator);
            return TGradeCell{meets ? text : text + u' ' + kBelowSign, !meets};
        };
        // The mark follows the grade the calculation named, not the cells: another grade may meet
        // every requirement and still be unmarked.
        table.Rows.append(TGradeRow{{{ToQString(check.Grade.Name)},
                                     property(check.Grade.Burst, check.BurstMeets),
                                     property(check.Grade.CreaseTear, check.CreaseTearMeets),
                                     property(check.Grade.EdgeCrush, check.EdgeCrushMeets),
                                     {StackLimitText(check.LargestStack)}},
                                    r.Grade == check.Index});
    }
    return table;
}

// Each arg call fills the lowest marker still left, so the calls must stay in the order %1, %2,
// %3.
QStringList ReasoningLines(const TCalculationRecord& record, char16_t separator) {
    const tarnel::TBoardExplanation& e = record.Explanation;
    return {
        QStringLiteral("Коэффициент формы F = %1; торцевое сжатие: строка %2 (по усилию), столбец %3 (по F)")
            .arg(FormatNumber(e.ShapeFactor, separator))
            .arg(e.EdgeCrushRow)
            .arg(e.EdgeCrushColumn),
        QStringLiteral(
            "Наименьший размер D = %1 мм; продавливание и разрыв: строка %2 (по массе), столбец %3 "
            "(по D)")
            .arg(FormatNumber(e.SmallestDimension, separator))
            .arg(e.BurstTearRow)
            .arg(e.BurstTearColumn),
    };
}

// Expects a record for which no grade suits and does not check it; VerdictText asks NoGradeSuits
// first.
QString NoSuitableGradeSentence(const TCalculationRecord& record, char16_t separator) {
    const tarnel::TBoardExplanation& e = record.Explanation;
    const tarnel::TUnmetRequirements& unmet = e.UnmetByEveryGrade;
    // No requirement is out of reach by itself. For example, one grade fails only on burst and
    // another only on edge crush: each requirement is met somewhere, but no grade meets all three.
    if (!unmet.Any()) {
        return QStringLiteral(
            "Нет подходящей марки: каждое требование выполняет какая-то марка, но ни одна — "
            "все три сразу.");
    }
    // Only requirements that no grade meets are named, with the required value. If burst 2,5 and
    // edge crush 9 are both out of reach, the list reads "продавливание 2,5 МПа, торцевое сжатие 9
    // кН/м".
    QStringList named;
    if (unmet.Burst) {
        named << QStringLiteral("продавливание %1 МПа").arg(FormatNumber(e.Result.Burst, separator));
    }
    if (unmet.CreaseTear) {
        named << QStringLiteral("разрыв по линии рилевки %1 кН/м")
                     .arg(FormatNumber(e.Result.CreaseTear, separator));
    }
    if (unmet.EdgeCrush) {
        named << QStringLiteral("торцевое сжатие %1 кН/м").arg(FormatNumber(e.Result.EdgeCrush, separator));
    }
    return QStringLiteral("Нет подходящей марки: ни одна марка этого типа не обеспечивает %1.")
        .arg(named.join(QStringLiteral(", ")));
}

namespace {

// The callers treat the type as a choice of two: whatever is not three-layer is worded as
// five-layer.
bool IsThreeLayer(const tarnel::TBoxInput& input) {
    return input.BoardType == tarnel::TBoardType::ThreeLayer;
}

} // namespace

// Names the type opposite to the input's, so a three-layer box gives a line about five-layer
// board.
QString OtherTypeLine(const TCalculationRecord& record) {
    return QStringLiteral("%1 картон: %2")
        .arg(IsThreeLayer(record.Input) ? QStringLiteral("Пятислойный") : QStringLiteral("Трехслойный"),
             ToQString(tarnel::GradeName(record.Explanation.OtherTypeGrade)));
}

QString OtherTypeSuggestion(const tarnel::TBoxInput& input, const tarnel::TBoardExplanation& explanation) {
    // Both conditions are needed: the chosen type has failed and the other type has a grade to
    // offer. Otherwise the text is empty and a caller can test for that.
    if (!explanation.NoGradeSuits() || !explanation.OtherTypeGrade) {
        return {};
    }
    // The first marker takes the chosen type in the genitive, the second the other type, so the
    // two conditions have opposite meanings although they look alike.
    return QStringLiteral("%1 картона с такими свойствами нет; %2: %3.")
        .arg(IsThreeLayer(input) ? QStringLiteral("Трехслойного") : QStringLiteral("Пятислойного"),
             IsThreeLayer(input) ? QStringLiteral("пятислойный") : QStringLiteral("трехслойный"),
             ToQString(tarnel::GradeName(explanation.OtherTypeGrade)));
}

QString VerdictText(const TCalculationRecord& record, char16_t separator) {
    // The arg call applies to the literal alone, before the + joins it, so the text of
    // GradeSelectionRule is never searched for markers.
    const QString rule =
        ToQString(tarnel::GradeSelectionRule) + QStringLiteral(" Знак %1 — ниже требуемого.").arg(kBelowSign);
    // The rule is part of the verdict in both cases; the reason goes in front of it when no grade
    // suits.
    return record.Explanation.NoGradeSuits() ? NoSuitableGradeSentence(record, separator) + u' ' + rule
                                             : rule;
}

} // namespace tarnel::window
