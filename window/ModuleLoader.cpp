/*
 * Finds a module's library by name, keeps it for later requests, and on each request checks the
 * version it reports before resolving the wanted symbol.
 */
#include "ModuleLoader.h"

#include "FormTexts.h"
#include "QtText.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>

namespace tarnel::window {

namespace {

QLibrary* LoadModule(const QString& name, QString& failure) {
    // Only successful loads are kept, so a module that failed is searched for again on the next
    // call.
    static QHash<QString, QLibrary*> loaded;
    if (QLibrary* library = loaded.value(name)) {
        return library;
    }
    const QDir programFolder(QCoreApplication::applicationDirPath());
    for (const QString& folder :
         {programFolder.path(),
          programFolder.filePath(QStringLiteral("../" TARNEL_INSTALL_LIBEXECDIR "/tarnel"))}) {
        auto* candidate = new QLibrary(QDir(folder).filePath(name), qApp);
        if (candidate->load()) {
            loaded.insert(name, candidate);
            return candidate;
        }
        // The second folder's error replaces the first's, and the text stays set if the second
        // folder succeeds; the returned pointer tells success, not this text.
        failure = candidate->errorString();
        delete candidate;
    }
    return nullptr;
}

} // namespace

QFunctionPointer ModuleFunction(const QString& name, const char* versionSymbol, int version,
                                const char* symbol, QString& failure) {
    QLibrary* library = LoadModule(name, failure);
    if (library == nullptr) {
        return nullptr;
    }
    using TVersionFunction = int (*)();
    const auto moduleVersion = reinterpret_cast<TVersionFunction>(library->resolve(versionSymbol));
    // The null test comes first, so a module lacking the version symbol is refused instead of
    // called through a null pointer.
    if (moduleVersion == nullptr || moduleVersion() != version) {
        failure = ToQString(
            texts::ModuleOfOtherVersion(Utf16View(QDir::toNativeSeparators(library->fileName())), version));
        return nullptr;
    }
    const QFunctionPointer function = library->resolve(symbol);
    if (function == nullptr) {
        failure = library->errorString();
    }
    return function;
}

} // namespace tarnel::window
