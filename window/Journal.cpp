/*
 * Opens the journal database on demand and brings in the older CSV journal beside it. Append goes
 * through Open, so no caller has to open it first; once the store is held, further calls of Open
 * return at once. The result of the import is kept apart as a notice, to be collected with
 * TakeImportNotice.
 */
#include "Journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tarnel::window {

namespace {

std::string FileName(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

QString TJournal::DefaultPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("journal.db"));
}

TJournal::TJournal(QString path) : m_path(std::move(path)) {}

QString TJournal::Open() {
    if (m_store != nullptr) {
        return {};
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        return QStringLiteral("Cannot make the folder %1").arg(QDir::toNativeSeparators(folder));
    }
    tarnel::journal::TJournalStore::TOpened opened = tarnel::journal::TJournalStore::Open(FileName(m_path));
    if (opened.Store == nullptr) {
        return QString::fromStdString(opened.Error);
    }
    // Held before the import, so a failed import still leaves an open journal: it only produces a
    // notice, and Open reports success. A failure before this point leaves the store null, and the
    // next call starts again.
    m_store = std::move(opened.Store);
    // The file the releases before the database wrote, beside it.
    const QString csv = QDir(folder).filePath(QStringLiteral("journal.csv"));
    const tarnel::journal::TJournalImport imported =
        tarnel::journal::ImportJournalFile(*m_store, FileName(csv));
    if (!imported.Error.empty()) {
        m_importNotice = QStringLiteral("Журнал прежней версии не перенесён: %1.")
                             .arg(QString::fromStdString(imported.Error));
    } else if (imported.Skipped > 0) {
        m_importNotice =
            QStringLiteral("Журнал прежней версии перенесён: записей %1, пропущено повреждённых строк %2.")
                .arg(imported.Imported)
                .arg(imported.Skipped);
    }
    return {};
}

QString TJournal::TakeImportNotice() {
    // Empties the notice as it is handed over, so a second call returns an empty string.
    return std::exchange(m_importNotice, QString());
}

QString TJournal::Append(const tarnel::journal::TJournalEntry& entry) {
    if (const QString failure = Open(); !failure.isEmpty()) {
        return failure;
    }
    return QString::fromStdString(m_store->Append(entry));
}

} // namespace tarnel::window
