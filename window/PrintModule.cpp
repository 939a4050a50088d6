#include "window/PrintModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace tarnel::window {

namespace {

// The module beside the program (or its tests' folder above it), or where it is installed.
QLibrary* PrintLibrary(QString& failure) {
    static QLibrary* library = nullptr;
    if (library != nullptr) {
        return library;
    }
    const QDir programFolder(QCoreApplication::applicationDirPath());
    for (const QString& folder :
         {programFolder.path(), programFolder.filePath(QStringLiteral("..")),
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

template <typename Function> Function Resolve(const char* name, QString& failure) {
    QLibrary* library = PrintLibrary(failure);
    if (library == nullptr) {
        return nullptr;
    }
    auto function = reinterpret_cast<Function>(library->resolve(name));
    if (function == nullptr) {
        failure = library->errorString();
    }
    return function;
}

} // namespace

QString PrintWithDialog(QTextDocument& sheet, QWidget* parent) {
    QString failure;
    const auto print = Resolve<bool (*)(QTextDocument*, QWidget*)>("TarnelPrintSheet", failure);
    if (print == nullptr) {
        return QStringLiteral("Cannot print: %1").arg(failure);
    }
    print(&sheet, parent);
    return {};
}

QString PrintToPdfFile(QTextDocument& sheet, const QString& path) {
    QString failure;
    const auto print = Resolve<bool (*)(QTextDocument*, const QString*)>("TarnelPrintSheetToFile", failure);
    if (print == nullptr) {
        return QStringLiteral("Cannot print: %1").arg(failure);
    }
    print(&sheet, &path);
    return {};
}

} // namespace tarnel::window
