#include "window/PrintModule.h"

#include "window/print/PrintInterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace tarnel::window {

namespace {

// The module beside the program (the build tree, and each test's folder), or where it is
// installed; loaded once and kept.
QLibrary* PrintLibrary(QString& failure) {
    static QLibrary* library = nullptr;
    if (library != nullptr) {
        return library;
    }
    const QDir programFolder(QCoreApplication::applicationDirPath());
    for (const QString& folder :
         {programFolder.path(),
          programFolder.filePath(QStringLiteral("../" TARNEL_INSTALL_LIBEXECDIR "/tarnel"))}) {
        auto* candidate = new QLibrary(QDir(folder).filePath(QStringLiteral("tarnel_print")), qApp);
        if (candidate->load()) {
            library = candidate;
            return library;
        }
        failure = candidate->errorString();
        delete candidate;
    }
    return nullptr;
}

// The module's print function, once its version is the one this program speaks.
print::TPrintFunction PrintFunction(QString& failure) {
    QLibrary* library = PrintLibrary(failure);
    if (library == nullptr) {
        return nullptr;
    }
    const auto version = reinterpret_cast<print::TVersionFunction>(library->resolve(print::VersionSymbol));
    if (version == nullptr || version() != print::InterfaceVersion) {
        failure = QStringLiteral("the print module %1 is not of version %2")
                      .arg(QDir::toNativeSeparators(library->fileName()))
                      .arg(print::InterfaceVersion);
        return nullptr;
    }
    const auto function = reinterpret_cast<print::TPrintFunction>(library->resolve(print::PrintSymbol));
    if (function == nullptr) {
        failure = library->errorString();
    }
    return function;
}

QString Print(QTextDocument& sheet, QWidget* parent, const QString* outputFile) {
    QString failure;
    const print::TPrintFunction print = PrintFunction(failure);
    if (print == nullptr || print(&sheet, parent, outputFile, &failure) == print::Failed) {
        return QStringLiteral("Cannot print: %1").arg(failure);
    }
    return {};
}

} // namespace

QString PrintWithDialog(QTextDocument& sheet, QWidget* parent) {
    return Print(sheet, parent, nullptr);
}

QString PrintToPdfFile(QTextDocument& sheet, const QString& path) {
    return Print(sheet, nullptr, &path);
}

} // namespace tarnel::window
