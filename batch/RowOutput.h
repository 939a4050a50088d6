#pragma once

#include "CalculationRow.h"
#include "EndingSignals.h"
#include "RowWriter.h"
#include "SystemMessage.h"
#include "TextEncoding.h"
#include "WorkbookWriter.h"

#include <cerrno>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel::batch {

// The output stream failed: the rows cannot be written, so the run stops at once.
struct TWriteFailure {
    int Error;
};

// Where a run's rows go: CSV lines in the output's encoding, held back and written a mebibyte at a
// time (fewer and larger writes cost the kernel nearly half what writes of 64 KiB did), or a
// workbook's rows. Throws TWriteFailure when the output fails.
class TRowOutput {
public:
    explicit TRowOutput(std::ostream& output) : m_output(output) {}

    ~TRowOutput() {
        if (m_encoded) {
            m_encoded->flush();
        }
        if (m_workbookFolderGuarded) {
            KeepFolderOnEndingSignals(); // before the writer removes the folder
        }
    }

    // CSV in `encoding`; UTF-8 keeps the input's byte-order mark, and made from Windows-1251 gets
    // one, which Excel needs to read UTF-8.
    void StartCsv(char delimiter, spreadsheet::TEncoding encoding, bool byteOrderMark) {
        m_encoder =
            std::make_unique<spreadsheet::TEncodingBuffer>(*m_output.rdbuf(), encoding, byteOrderMark);
        m_encoded = std::make_unique<std::ostream>(m_encoder.get());
        m_writer.emplace(delimiter, encoding);
        // Room for a mebibyte and the line that passes it, made once: grown by doubling, its copies
        // and fresh pages cost 10,000 rows 8 % of their time.
        m_held.reserve(kHeldBytes + kHeldBytes / 16);
    }
    void StartWorkbook() { m_workbook = std::make_unique<spreadsheet::TWorkbookWriter>(); }
    bool IsWorkbook() const { return m_workbook != nullptr; }

    // The header line; empty on success, else why the workbook cannot be made.
    std::string WriteHeader(const std::vector<std::string>& header, std::size_t line) {
        if (m_workbook) {
            // A signal that ends the run takes the workbook's folder with it, and none comes
            // between the folder's making and its registration.
            const TEndingSignalsHeld held;
            return m_workbook->Start(header, [this](const std::string& folder, const std::string&) {
                m_workbookFolderGuarded = RemoveFolderOnEndingSignals(folder);
            });
        }
        m_writer->AppendLine(m_held, {header.begin(), header.end()}, line);
        WriteIfMany();
        return {};
    }

    // A CSV line; throws TUnencodable with nothing of it written.
    void WriteCsvRow(const std::vector<std::string_view>& record, std::string_view asRead,
                     const spreadsheet::TRowResult& result, spreadsheet::TNumberStyle style,
                     std::size_t line) {
        m_writer->AppendRow(m_held, record, asRead, result, style, line);
        WriteIfMany();
    }

    // A row of the workbook: the inputs that are numbers and the numeric results as numbers.
    void WriteCells(const std::vector<std::string_view>& record, const spreadsheet::TRowResult& result) {
        std::vector<spreadsheet::TCell> cells;
        for (const std::string_view field : record) {
            cells.push_back({std::string(field), spreadsheet::FieldNumber(field)});
        }
        for (std::size_t k = 0; k < result.Fields.size(); ++k) {
            cells.push_back({result.Fields[k], k < result.Numbers.size() ? result.Numbers[k] : std::nullopt});
        }
        cells.push_back({spreadsheet::NoticeText(result), std::nullopt});
        if (result.Pallet) {
            for (std::size_t k = 0; k < result.Pallet->Texts.size(); ++k) {
                cells.push_back({result.Pallet->Texts[k], result.Pallet->Numbers[k]});
            }
        }
        if (!m_workbook->Row(cells)) {
            throw TWriteFailure{EIO};
        }
    }

    // Writes the lines held back.
    void WriteHeld() {
        if (m_held.empty()) {
            return;
        }
        errno = 0;
        m_encoded->write(m_held.data(), static_cast<std::streamsize>(m_held.size()));
        m_held.clear();
        if (!*m_encoded || !m_output) {
            throw TWriteFailure{errno != 0 ? errno : EIO};
        }
    }

    // Ends the output; empty on success, else what failed.
    std::string Finish() {
        errno = 0;
        if (m_workbook) {
            if (const std::string failure = m_workbook->Finish(m_output); !failure.empty()) {
                return "cannot write the workbook: " + failure;
            }
        } else if (m_encoded) {
            m_encoded->flush();
        }
        m_output.flush();
        if (!m_output || (m_encoded && !*m_encoded)) {
            return "write error: " + SystemMessage(errno != 0 ? errno : EIO);
        }
        return {};
    }

private:
    void WriteIfMany() {
        if (m_held.size() >= kHeldBytes) {
            WriteHeld();
        }
    }

    static constexpr std::size_t kHeldBytes = 1 << 20;
    std::ostream& m_output;
    std::unique_ptr<spreadsheet::TEncodingBuffer> m_encoder;
    std::unique_ptr<std::ostream> m_encoded;
    std::optional<TRowWriter> m_writer;
    std::string m_held; // lines not yet written
    std::unique_ptr<spreadsheet::TWorkbookWriter> m_workbook;
    bool m_workbookFolderGuarded = false;
};

} // namespace tarnel::batch
