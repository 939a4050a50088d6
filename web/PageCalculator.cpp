#include "web/PageCalculator.h"

#include "common/Messages.h"
#include "engine/CalculateBoard.h"
#include "engine/ExplainBoard.h"
#include "engine/GradeCatalogue.h"
#include "texts/ChoiceTexts.h"
#include "numtext/DimensionReader.h"
#include "numtext/NumberText.h"
#include "numtext/TextExcerpt.h"
#include "numtext/Utf16Text.h"
#include "numtext/WholeNumber.h"
#include "texts/FormTexts.h"
#include "texts/Quantities.h"
#include "web/JsonWriter.h"

#include <array>
#include <tuple>
#include <utility>

namespace tarnel::web {

namespace {

constexpr std::u16string_view kNotProduced = u"-";

// An entry that is not a number: its message, and which entry gets the focus back.
struct TEntryError {
    std::string Message;
    std::string_view Field;
};

// Reads the four entries in the form's order, up to the first that is not a number.
std::optional<TEntryError> ReadEntries(const TPageEntries& entries, char16_t separator, TBoxInput& input) {
    const std::array<std::tuple<std::u16string_view, double*, std::string_view>, 4> fields{{
        {entries.Length, &input.Length, "length"},
        {entries.Width, &input.Width, "width"},
        {entries.Height, &input.Height, "height"},
        {entries.NetMass, &input.NetMass, "netMass"},
    }};
    for (const auto& [text, value, field] : fields) {
        const TParsedNumber number = ParseLocaleNumber(text, separator);
        if (number.Status != TNumberStatus::Ok) {
            return TEntryError{NumberStatusMessage(number.Status, ToUtf8(text), messages::FloatingPointValue),
                               field};
        }
        *value = number.Value;
    }
    return std::nullopt;
}

void WriteResults(TJsonWriter& json, const TBoardResult& result, char16_t separator) {
    json.Key("results").BeginArray();
    const TProducedNumbers numbers = ProducedNumbers(result);
    for (std::size_t k = 0; k < numbers.Values.size(); ++k) {
        json.String(k < numbers.Count ? FormatGeneral(numbers.Values[k], separator)
                                      : std::u16string(kNotProduced));
    }
    json.String(GradeProduced(result) ? GradeName(result.Grade) : kNotProduced);
    json.EndArray();
}

void WriteLabelledValues(TJsonWriter& json, std::string_view key, const report::TLabelledValues& items) {
    json.Key(key).BeginArray();
    for (const report::TLabelledValue& item : items) {
        json.BeginArray().String(item.Label).String(item.Value).EndArray();
    }
    json.EndArray();
}

void WriteTexts(TJsonWriter& json, std::string_view key, const std::vector<std::u16string>& texts) {
    json.Key(key).BeginArray();
    for (const std::u16string& text : texts) {
        json.String(text);
    }
    json.EndArray();
}

} // namespace

std::string TPageCalculator::Calculate(const TPageEntries& entries, char16_t separator) {
    TJsonWriter json;
    json.BeginObject();
    TBoxInput input;
    if (const std::optional<TEntryError> error = ReadEntries(entries, separator, input)) {
        // As in the window: the results shown stay as they are.
        json.Key("error").Utf8String(messages::WithFullStop(error->Message));
        json.Key("errorField").Utf8String(error->Field);
        return json.EndObject().Text();
    }
    input.StorageTerm = static_cast<TStorageTerm>(entries.StorageTerm);
    input.StackCount = entries.StackCount;
    input.BoardType = static_cast<TBoardType>(entries.BoardType);
    std::vector<std::u16string> pageNotices;
    if (!entries.RejectedStackCount.empty()) {
        pageNotices.push_back(report::StackCountRejected(entries.RejectedStackCount, entries.StackCount));
    }

    m_last = report::TCalculationRecord{input, ExplainBoard(input), std::move(pageNotices)};
    const TBoardResult& result = m_last->Explanation.Result;
    WriteResults(json, result, separator);
    json.Key("status").String(report::StatusLine(*m_last));
    json.Key("error").Utf8String(result.Fault != TFault::None
                                     ? messages::WithFullStop(std::string(FaultMessage(result.Fault)))
                                     : std::string());
    json.Key("errorField").Utf8String("");
    json.Key("described").Boolean(GradeProduced(result));
    return json.EndObject().Text();
}

std::string TPageCalculator::ShownResults(char16_t separator) const {
    TJsonWriter json;
    json.BeginObject();
    if (m_last) {
        WriteResults(json, m_last->Explanation.Result, separator);
    }
    return json.EndObject().Text();
}

std::string TPageCalculator::Describe(bool inputsChangedSince, char16_t separator,
                                      std::u16string_view date) const {
    if (!m_last || !GradeProduced(m_last->Explanation.Result)) {
        return "null";
    }
    report::TCalculationRecord record = *m_last;
    record.InputsChangedSince = inputsChangedSince;
    const report::TCalculationItems items = report::CalculationItems(record, separator);
    const report::TLabelledValues all = items.All();
    TJsonWriter json;
    json.BeginObject();
    json.Key("text").String(report::ItemsAsText(all));
    json.Key("html").String(report::ItemsAsHtml(all));
    WriteLabelledValues(json, "inputs", items.Inputs);
    WriteLabelledValues(json, "results", items.Results);
    WriteLabelledValues(json, "notes", items.Notes);
    WriteTexts(json, "reasoning", report::ReasoningLines(record, separator));
    json.Key("otherType").String(report::OtherTypeLine(record));
    const report::TGradeTable table = report::GradeTable(record, separator);
    WriteTexts(json, "header", table.Header);
    json.Key("rows").BeginArray();
    for (const report::TGradeRow& row : table.Rows) {
        json.BeginObject().Key("chosen").Boolean(row.Chosen).Key("cells").BeginArray();
        for (const report::TGradeCell& cell : row.Cells) {
            json.BeginObject()
                .Key("text")
                .String(cell.Text)
                .Key("below")
                .Boolean(cell.BelowRequirement)
                .EndObject();
        }
        json.EndArray().EndObject();
    }
    json.EndArray();
    json.Key("verdict").String(report::VerdictText(record, separator));
    json.Key("sheet").String(report::SheetHtml(record, separator, date));
    return json.EndObject().Text();
}

std::string ReadPastedBox(std::u16string_view text, char16_t separator, TPasteTarget target) {
    TJsonWriter json;
    json.BeginObject();
    // Cut at a NUL, as the window's clipboard text is.
    text = text.substr(0, text.find(u'\0'));
    if (target == TPasteTarget::Entry &&
        ParseLocaleNumber(text, separator).Status != TNumberStatus::NotANumber) {
        json.Key("status").Utf8String("number");
        return json.EndObject().Text();
    }
    const TBoxReading box = ReadBoxDimensions(text, separator);
    switch (box.Status) {
    case TBoxReadStatus::ThreeNumbers:
        json.Key("status").Utf8String("three");
        json.Key("length").String(FormatGeneral(box.Length, separator));
        json.Key("width").String(FormatGeneral(box.Width, separator));
        json.Key("height").String(FormatGeneral(box.Height, separator));
        break;
    case TBoxReadStatus::FewerThanThree:
        json.Key("status").Utf8String("fewer");
        json.Key("hint").String(texts::PasteHint);
        break;
    case TBoxReadStatus::Overflow:
        json.Key("status").Utf8String("overflow");
        json.Key("error").Utf8String(messages::WithFullStop(std::string(messages::Overflow)));
        break;
    }
    return json.EndObject().Text();
}

int ReadStackCount(std::u16string_view text) {
    const std::optional<std::int32_t> count = ReadWholeNumber(text);
    return count && *count >= 0 ? *count : -1;
}

std::string FormTextsJson() {
    TJsonWriter json;
    json.BeginObject();
    const std::pair<std::string_view, std::u16string_view> texts[] = {
        {"title", texts::Title},
        {"header", texts::HeaderPicture},
        {"dimensions", texts::Dimensions},
        {"length", texts::Quantity(texts::TQuantity::Length).Label},
        {"width", texts::Quantity(texts::TQuantity::Width).Label},
        {"height", texts::Quantity(texts::TQuantity::Height).Label},
        {"netMass", texts::Quantity(texts::TQuantity::NetMass).Label},
        {"storageTerm", texts::Quantity(texts::TQuantity::StorageTerm).Label},
        {"stackCount", texts::Quantity(texts::TQuantity::StackCount).Label},
        {"boardType", texts::Quantity(texts::TQuantity::BoardType).Label},
        {"compressionForce", texts::Quantity(texts::TQuantity::CompressionForce).Label},
        {"stackLoad", texts::Quantity(texts::TQuantity::StackLoad).Label},
        {"edgeCrush", texts::Quantity(texts::TQuantity::EdgeCrush).Label},
        {"burst", texts::Quantity(texts::TQuantity::Burst).Label},
        {"creaseTear", texts::Quantity(texts::TQuantity::CreaseTear).Label},
        {"grade", texts::Quantity(texts::TQuantity::Grade).Label},
        {"calculate", texts::Calculate},
        {"inputsChanged", texts::InputsChanged},
        {"pasteHint", texts::PasteHint},
    };
    for (const auto& [key, text] : texts) {
        json.Key(key).String(text);
    }
    WriteTexts(json, "storageTerms", {StorageTermTexts.begin(), StorageTermTexts.end()});
    WriteTexts(json, "boardTypes", {BoardTypeTexts.begin(), BoardTypeTexts.end()});
    return json.EndObject().Text();
}

} // namespace tarnel::web
