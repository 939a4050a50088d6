#include "Journal.h"

#include "JournalModel.h"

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

QString JournalFailureText(tarnel::journal::TFailureKind kind, const QString& path, const QString& fallback) {
    using tarnel::journal::TFailureKind;
    const QString file = QDir::toNativeSeparators(path);
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    switch (kind) {
    case TFailureKind::Newer:
        return QStringLiteral("журнал %1 записан более новой версией tarnel").arg(file);
    case TFailureKind::Link:
        return QStringLiteral("файл журнала %1 — символическая ссылка, по ней журнал не пишется").arg(file);
    case TFailureKind::Damaged:
        return QStringLiteral("файл %1 повреждён или не является журналом").arg(file);
    case TFailureKind::DiskFull:
        return QStringLiteral("нет места на диске с папкой %1").arg(folder);
    case TFailureKind::Quota:
        return QStringLiteral("исчерпана дисковая квота для папки %1").arg(folder);
    case TFailureKind::ReadOnlyDisk:
        return QStringLiteral("папка %1 на диске только для чтения").arg(folder);
    case TFailureKind::NoPermission:
        return QStringLiteral("нет прав на запись в папку %1").arg(folder);
    case TFailureKind::DiskError:
        return QStringLiteral("ошибка ввода-вывода диска с папкой %1").arg(folder);
    case TFailureKind::Unknown:
        break;
    }
    return fallback;
}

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
        return QStringLiteral("не удалось создать папку %1").arg(QDir::toNativeSeparators(folder));
    }
    tarnel::journal::TJournalStore::TOpened opened =
        tarnel::journal::TJournalStore::Open(FileName(m_path), JournalLocalTime);
    if (opened.Store == nullptr) {
        return JournalFailureText(tarnel::journal::KindOf(opened.Cause), m_path,
                                  QString::fromStdString(opened.Error));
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
                notice = QStringLiteral("Журнал прежней версии не перенесён: %1.")
                             .arg(QString::fromStdString(imported.Error));
            } else if (imported.Skipped > 0) {
                notice = QStringLiteral(
                             "Журнал прежней версии перенесён: записей %1, пропущено повреждённых строк %2.")
                             .arg(imported.Imported)
                             .arg(imported.Skipped);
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
        m_notice(QString::fromStdString(m_store->Notice()) + u'.');
    }
    return failure.empty() ? QString()
                           : JournalFailureText(tarnel::journal::KindOf(m_store->LastFailure()), m_path,
                                                QString::fromStdString(failure));
}

QString TJournal::Rename(std::int64_t id, std::int64_t generation, const QString& name) {
    if (const QString failure = Open(); !failure.isEmpty()) {
        return failure;
    }
    const std::string failure = m_store->Rename(id, name.toStdString(), generation);
    return failure.empty() ? QString()
                           : JournalFailureText(tarnel::journal::KindOf(m_store->LastFailure()), m_path,
                                                QString::fromStdString(failure));
}

} // namespace tarnel::window
