#pragma once

// The C boundary between the window and its print module, which is loaded at run time. A module
// of another version is refused, so that a stale one installed beside the program cannot be called
// with the wrong arguments.

class QString;
class QTextDocument;
class QWidget;

namespace tarnel::window::print {

inline constexpr int InterfaceVersion = 3;
inline constexpr const char* VersionSymbol = "TarnelPrintInterfaceVersion";
inline constexpr const char* PrintSymbol = "TarnelPrintSheet";

enum TPrintStatus : int { Printed = 0, Cancelled = 1, Failed = 2, NoPrinter = 3 };

// int TarnelPrintInterfaceVersion(): InterfaceVersion.
using TVersionFunction = int (*)();
// int TarnelPrintSheet(sheet, parent, outputFile, failure): with no output file, shows the system's
// print dialog owned by `parent` and prints there; with one, prints into that PDF file through the
// same printer set-up and no dialog (what the dialog's "print to file" does). Returns a
// TPrintStatus: NoPrinter, with no dialog shown, where the system has no printer to print on; on
// Failed, `failure` says why.
using TPrintFunction = int (*)(QTextDocument* sheet, QWidget* parent, const QString* outputFile,
                               QString* failure);

} // namespace tarnel::window::print
