#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace tarnel::spreadsheet {

// libxlsxwriter prints every number with 16 significant digits ("%.16G"): 0.30000000000000004
// comes out as 0.3 and the largest double as 1.797693134862316E+308, which reads back as infinity,
// and it has no hook for another format. So the cells it would print wrong are noted as they are
// written, and put right in the finished workbook.

// The shortest text that reads back as `value` exactly (at most 17 digits), when it is not what
// 16 significant digits give; nothing when they give it.
std::optional<std::string> ExactNumberText(double value);

// The numeric cells of one sheet to put right, noted in write order (rows and columns ascending,
// as constant-memory writing requires) in an unnamed file of the workbook's folder, so that a
// million of them cost no memory.
class TExactNumbers {
public:
    TExactNumbers() = default;
    TExactNumbers(const TExactNumbers&) = delete;
    TExactNumbers& operator=(const TExactNumbers&) = delete;
    ~TExactNumbers();

    // Notes the cell (0-based row and column) when `value` needs it. False when the note cannot
    // be written.
    bool Note(std::uint32_t row, std::uint32_t column, double value, const std::filesystem::path& folder);
    bool Any() const { return m_count > 0; }

    // Rewrites the workbook `book` (a closed .xlsx of one sheet) in place with the noted cells'
    // exact texts: the sheet's part inflated and deflated again, every other part copied as it is.
    // Empty on success, else why it failed.
    std::string PutInto(const std::filesystem::path& book);

private:
    std::FILE* m_notes = nullptr;
    std::uint64_t m_count = 0;
};

} // namespace tarnel::spreadsheet
