/*
 * Turns calls from the page into calls on one calculator session and writes the outcome as JSON.
 * An edit goes to m_session first and the view is written from it afterwards, so the answer shows
 * the state after the edit. A number outside its range is dropped and still answered with the
 * unchanged view. WriteView lays down the members of that view, and Calculate and Paste put their
 * own members ahead of it in the same object. Describe and LinkNumber only read the session and
 * answer without the view.
 */
#include "PageCalculator.h"

#include "ChoiceTexts.h"
#include "EstimateReport.h"
#include "FormTexts.h"
#include "JsonWriter.h"
#include "NumberText.h"
#include "PalletTexts.h"
#include "Quantities.h"

#include <array>
#include <utility>

namespace tarnel::web {

namespace {

// Calculate takes these by the number of the session's entry, so the order has to be that of
// session::TEntry: entry 1 gives "width". Too few names would still compile and leave empty ones
// at the end.
constexpr std::array<std::string_view, session::EntryCount> kEntryFields{"length", "width", "height",
                                                                         "netMass"};

// The pallet group's entries by the names the page gives them, in the order of TPalletEntry.
constexpr std::array<std::string_view, session::PalletEntryCount> kPalletFields{
    "boardThickness", "palletLength", "palletWidth", "palletHeight", "loadHeight", "palletsStacked"};

void WriteTexts(TJsonWriter& json, std::string_view key, const auto& texts) {
    json.Key(key).BeginArray();
    for (const auto& text : texts) {
        json.String(text);
    }
    json.EndArray();
}

// Writes members only: the caller opens the object before and closes it after, which lets a
// command add members of its own to the same object.
void WriteView(TJsonWriter& json, const session::TCalculatorSession& session) {
    const session::TFormState& form = session.Form();
    WriteTexts(json, "entries", form.Entries);
    // Choices go out as the numbers that SetStorageTerm, SetBoardType and SetPalletChoice take
    // back.
    json.Key("storageTerm").Integer(static_cast<int>(form.StorageTerm));
    json.Key("stackCount").String(form.StackCount.Text());
    json.Key("boardType").Integer(static_cast<int>(form.BoardType));
    WriteTexts(json, "results", session.ResultTexts());
    json.Key("outOfDate").Boolean(session.OutOfDate());
    json.Key("status").String(session.Status());
    json.Key("stackCountRefused").Boolean(session.StackCountRefused());
    json.Key("described").Boolean(session.HasDescribed());
    json.Key("pallet").BeginObject();
    WriteTexts(json, "entries", form.Pallet.Entries);
    json.Key("choice").Integer(static_cast<int>(form.Pallet.Choice));
    json.Key("fromPallet").Boolean(form.Pallet.StackFromPallet);
    // Worked out from the board type and not from the thickness entry, so it has a value while
    // that entry is empty: a new calculator has "" there and "4" here.
    json.Key("thickness")
        .String(FormatGeneral(DefaultBoardThickness(form.BoardType), session.DecimalSeparator()));
    json.EndObject();
    // Both branches below must write exactly one value, or this key would stand without one and
    // the text would no longer parse.
    json.Key("estimate");
    if (const TBoxEstimate* estimate = session.Estimate()) {
        json.BeginObject();
        json.Key("line").String(report::EstimateLine(*estimate, session.DecimalSeparator()));
        json.Key("counts").String(report::PalletCountsLine(*estimate));
        json.Key("svg").String(report::LayerSvg(*estimate, 300));
        json.EndObject();
    } else {
        json.Null();
    }
    json.Key("name").String(session.Name());
}

// There is no default label, so a compiler can warn of a new kind left out here; Error, and a
// value outside the enumeration, reach the return at the end.
std::string_view PasteKindName(session::TPasteKind kind) {
    switch (kind) {
    case session::TPasteKind::Fill:
        return "fill";
    case session::TPasteKind::AsTyped:
        return "typed";
    case session::TPasteKind::Hint:
        return "hint";
    case session::TPasteKind::Error:
        break;
    }
    return "error";
}

} // namespace

std::string TPageCalculator::View() const {
    TJsonWriter json;
    json.BeginObject();
    WriteView(json, m_session);
    return json.EndObject().Text();
}

std::string TPageCalculator::SetEntry(int entry, std::u16string text) {
    // Entries 0 to 3 pass. For -1 or 4 the text is dropped and the page gets the view as it was.
    if (entry >= 0 && static_cast<std::size_t>(entry) < session::EntryCount) {
        m_session.SetEntry(static_cast<session::TEntry>(entry), std::move(text));
    }
    return View();
}

std::string TPageCalculator::SetStorageTerm(int term) {
    // The limit is the table of texts, so a term without a text cannot be set; the enumeration has
    // to keep the table's order, as the cast takes the index as it is.
    if (term >= 0 && static_cast<std::size_t>(term) < StorageTermTexts.size()) {
        m_session.SetStorageTerm(static_cast<TStorageTerm>(term));
    }
    return View();
}

std::string TPageCalculator::SetBoardType(int type) {
    if (type >= 0 && static_cast<std::size_t>(type) < BoardTypeTexts.size()) {
        m_session.SetBoardType(static_cast<TBoardType>(type));
    }
    return View();
}

std::string TPageCalculator::SetStackCountText(std::u16string text) {
    m_session.SetStackCountText(std::move(text));
    return View();
}

std::string TPageCalculator::FinishStackCountEdit() {
    m_session.FinishStackCountEdit();
    return View();
}

std::string TPageCalculator::StepStackCount(int steps) {
    m_session.StepStackCount(steps);
    return View();
}

std::string TPageCalculator::SetDecimalSeparator(char16_t separator) {
    m_session.ChangeDecimalSeparator(separator);
    return View();
}

std::string TPageCalculator::SetPalletEntry(int entry, std::u16string text) {
    if (entry >= 0 && static_cast<std::size_t>(entry) < session::PalletEntryCount) {
        m_session.SetPalletEntry(static_cast<session::TPalletEntry>(entry), std::move(text));
    }
    return View();
}

std::string TPageCalculator::SetPalletChoice(int choice) {
    // Less than or equal, since OtherPalletChoice is itself a choice, the one after the listed
    // pallets.
    if (choice >= 0 && static_cast<std::size_t>(choice) <= session::OtherPalletChoice) {
        m_session.SetPalletChoice(static_cast<std::size_t>(choice));
    }
    return View();
}

std::string TPageCalculator::SetStackFromPallet(bool fromPallet) {
    m_session.SetStackFromPallet(fromPallet);
    return View();
}

std::string TPageCalculator::SetName(std::u16string text) {
    m_session.SetName(std::move(text));
    return View();
}

// The three error members are written in each case, and an entry's error goes before a pallet
// entry's. Success has no branch of its own: it ends in the last one, with Fault and FaultLine
// empty.
std::string TPageCalculator::Calculate() {
    const session::TCalculateOutcome outcome = m_session.Calculate();
    TJsonWriter json;
    json.BeginObject();
    if (outcome.EntryError) {
        json.Key("error").Utf8String(outcome.EntryError->Message);
        json.Key("errorLine").String(outcome.EntryError->Line);
        json.Key("errorField").Utf8String(kEntryFields[static_cast<std::size_t>(outcome.EntryError->Entry)]);
    } else if (outcome.PalletError) {
        json.Key("error").Utf8String(outcome.PalletError->Message);
        json.Key("errorLine").String(outcome.PalletError->Line);
        json.Key("errorField")
            .Utf8String(kPalletFields[static_cast<std::size_t>(outcome.PalletError->Entry)]);
    } else {
        json.Key("error").Utf8String(outcome.Fault);
        json.Key("errorLine").String(outcome.FaultLine);
        json.Key("errorField").Utf8String("");
    }
    WriteView(json, m_session);
    return json.EndObject().Text();
}

std::string TPageCalculator::Paste(std::u16string_view text, bool intoEntry) {
    const session::TPasteOutcome outcome = m_session.Paste(
        text, intoEntry ? session::TPasteTarget::DimensionEntry : session::TPasteTarget::Form);
    TJsonWriter json;
    json.BeginObject();
    json.Key("paste").Utf8String(PasteKindName(outcome.Kind));
    json.Key("message").String(outcome.Message);
    json.Key("errorLine").String(outcome.Line);
    WriteView(json, m_session);
    return json.EndObject().Text();
}

std::string TPageCalculator::Describe(std::u16string_view date) const {
    std::optional<report::TCalculationRecord> record = m_session.Described();
    if (!record) {
        return "null";
    }
    // Set on the local copy before any text is made from it, as the texts depend on it: the notice
    // of changed inputs speaks of the page.
    record->InputsPlace = report::TInputsPlace::Page;
    const char16_t separator = m_session.DecimalSeparator();
    const report::TLabelledValues all = report::CalculationItems(*record, separator).All();
    TJsonWriter json;
    json.BeginObject();
    json.Key("text").String(report::ItemsAsText(all));
    json.Key("html").String(report::ItemsAsHtml(all));
    WriteTexts(json, "summary", report::DetailsSummary(*record, separator));
    const report::TGradeTable table = report::GradeTable(*record, separator);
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
    json.Key("verdict").String(report::VerdictText(*record, separator));
    json.Key("sheet").String(report::SheetHtml(*record, separator, date, report::TLayerPicture::InlineSvg));
    return json.EndObject().Text();
}

// Reads with the session's mark and writes with the full stop: with a comma set, "385,50" is read
// as 385.5 and answered as "385.5", while "12.5" is no number and gives null.
std::string TPageCalculator::LinkNumber(std::u16string_view text) const {
    const TParsedNumber number = ParseLocaleNumber(text, m_session.DecimalSeparator());
    TJsonWriter json;
    if (number.Status == TNumberStatus::Ok) {
        json.String(RoundTripText(number.Value, u'.'));
    } else {
        json.Null();
    }
    return json.Text();
}

// Names from several tables become keys of one object, so they must differ between the tables:
// JSON.parse keeps only the last of two equal keys.
std::string FormTextsJson() {
    TJsonWriter json;
    json.BeginObject();
    for (const texts::TNamedText& text : texts::NamedFormTexts) {
        json.Key(text.Name).String(text.Text);
    }
    // The quantities' labels, by the names the page gives its fields and results.
    constexpr std::array<std::pair<std::string_view, texts::TQuantity>, 13> quantities{{
        {"length", texts::TQuantity::Length},
        {"width", texts::TQuantity::Width},
        {"height", texts::TQuantity::Height},
        {"netMass", texts::TQuantity::NetMass},
        {"storageTerm", texts::TQuantity::StorageTerm},
        {"stackCount", texts::TQuantity::StackCount},
        {"boardType", texts::TQuantity::BoardType},
        {"compressionForce", texts::TQuantity::CompressionForce},
        {"stackLoad", texts::TQuantity::StackLoad},
        {"edgeCrush", texts::TQuantity::EdgeCrush},
        {"burst", texts::TQuantity::Burst},
        {"creaseTear", texts::TQuantity::CreaseTear},
        {"grade", texts::TQuantity::Grade},
    }};
    for (const auto& [key, quantity] : quantities) {
        json.Key(key).String(texts::Quantity(quantity).Label);
    }
    for (const texts::TNamedText& text : texts::NamedPalletTexts) {
        json.Key(text.Name).String(text.Text);
    }
    // The two tables are paired by index and must both keep the order of session::TPalletEntry.
    for (std::size_t k = 0; k < session::PalletEntryCount; ++k) {
        json.Key(kPalletFields[k]).String(texts::PalletEntries[k].Label);
    }
    json.Key("pallets").BeginArray();
    for (const TStandardPallet& pallet : StandardPallets) {
        json.String(pallet.Name);
    }
    json.String(texts::OtherPallet);
    json.EndArray();
    WriteTexts(json, "storageTerms", StorageTermTexts);
    WriteTexts(json, "boardTypes", BoardTypeTexts);
    json.Key("stackCountMinimum").Integer(session::StackCountMinimum);
    json.Key("stackCountMaximum").Integer(session::StackCountMaximum);
    // Goes in as an object, not as a quoted string. The temporary calculator's text lives to the
    // end of this statement, so the view passed to Json stays valid.
    json.Key("start").Json(TPageCalculator(u'.').View());
    return json.EndObject().Text();
}

} // namespace tarnel::web
