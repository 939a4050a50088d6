#include "Journal.h"

#include "JournalModel.h"
#include "JournalTexts.h"
#include "QtText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tarnel::window {

namespace {

// UTF-8 on every system, as SQLite and the journal take names (QFile::encodeName gives the ANSI
// code page on Windows, which may not hold the profile folder's name).
std::string FileName(const QString& path) {
    return path.toStdString();
}

} // namespace

QString TJournal::DefaultPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("journal.db"));
}

TJournal::TJournal(QString path) : m_path(std::move(path)) {}

TJournal::~TJournal() = default;

QString TJournal::Open() {
    if (m_store != nullptr) {
        return {};
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        return ToQString(
            tarnel::texts::JournalFolderNotMade(QDir::toNativeSeparators(folder).toStdU16String()));
    }
    tarnel::journal::TJournalStore::TOpened opened =
        tarnel::journal::TJournalStore::Open(FileName(m_path), JournalLocalTime);
    if (opened.Store == nullptr) {
        return QString::fromStdString(opened.Error);
    }
    m_store = std::move(opened.Store);
    // The file the releases before the database wrote, beside it, and the entries not yet in the
    // search index.
    StartBackground(QDir(folder).filePath(QStringLiteral("journal.csv")));
    return {};
}

void TJournal::StartBackground(const QString& csv) {
    // On a connection of its own, a batch at a time: this window's entries, and other windows',
    // are written between the batches.
    m_import =
        std::jthread([this, path = FileName(m_path), csv = FileName(csv)](const std::stop_token& stop) {
            tarnel::journal::TJournalStore::TOpened opened =
                tarnel::journal::TJournalStore::Open(path, JournalLocalTime);
            const auto stopped = [&] {
                return stop.stop_requested();
            };
            const tarnel::journal::TJournalImport imported =
                opened.Store == nullptr ? tarnel::journal::TJournalImport{0, 0, opened.Error}
                                        : tarnel::journal::ImportJournalFile(*opened.Store, csv, stopped);
            if (opened.Store != nullptr) {
                opened.Store->FillSearchIndex(stopped); // a failure leaves them looked at one by one
            }
            QString notice;
            if (!imported.Error.empty()) {
                notice = ToQString(tarnel::texts::OldJournalNotImported(
                    QString::fromStdString(imported.Error).toStdU16String()));
            } else if (imported.Skipped > 0) {
                notice = ToQString(tarnel::texts::OldJournalImported(
                    static_cast<long long>(imported.Imported), static_cast<long long>(imported.Skipped)));
            }
            if (!notice.isEmpty()) {
                QMetaObject::invokeMethod(
                    &m_thread,
                    [this, notice] {
                        if (m_notice) {
                            m_notice(notice);
                        }
                    },
                    Qt::QueuedConnection);
            }
        });
}

QString TJournal::Append(const tarnel::journal::TJournalEntry& entry) {
    if (const QString failure = Open(); !failure.isEmpty()) {
        return failure;
    }
    const std::string before = m_store->Notice();
    const std::string failure = m_store->Append(entry);
    if (m_store->Notice() != before && m_notice) {
        m_notice(QString::fromStdString(m_store->Notice()));
    }
    return QString::fromStdString(failure);
}

QString TJournal::Rename(std::int64_t id, std::int64_t generation, const QString& name) {
    if (const QString failure = Open(); !failure.isEmpty()) {
        return failure;
    }
    return QString::fromStdString(m_store->Rename(id, name.toStdString(), generation));
}

} // namespace tarnel::window
