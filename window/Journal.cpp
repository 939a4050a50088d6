#include "Journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tarnel::window {

using tarnel::journal::TJournalEntry;

namespace {

// Qt flushes to the system, not to the disk; the entry must survive a power cut too.
bool SyncToDisk(QFile& file) {
    if (!file.flush()) {
        return false;
    }
#ifdef _WIN32
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

QByteArray Bytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// The folder the file goes in, made if it is not there. Empty on success, else why not.
QString MakeFolderOf(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    return QDir().mkpath(folder)
               ? QString()
               : QStringLiteral("cannot make the folder %1").arg(QDir::toNativeSeparators(folder));
}

} // namespace

QString TJournal::DefaultPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("journal.csv"));
}

TJournal::TJournal(QString path, std::size_t capacity) : m_path(std::move(path)), m_capacity(capacity) {}

bool TJournal::CheckTail() {
    if (m_tailChecked) {
        return m_completeBytes >= 0;
    }
    m_tailChecked = true;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) {
        return false;
    }
    // Back from the end, a block at a time, to the last line break.
    constexpr qint64 block = 64 * 1024;
    qint64 end = file.size();
    bool last = true;
    while (end > 0) {
        const qint64 start = std::max<qint64>(0, end - block);
        if (!file.seek(start)) {
            return false;
        }
        const QByteArray bytes = file.read(end - start);
        if (bytes.size() != end - start) {
            return false;
        }
        if (last && bytes.endsWith('\n')) {
            return false;
        }
        last = false;
        if (const qsizetype lineBreak = bytes.lastIndexOf('\n'); lineBreak >= 0) {
            m_completeBytes = start + lineBreak + 1;
            return true;
        }
        end = start;
    }
    m_completeBytes = 0;
    return true;
}

QString TJournal::Load() {
    if (m_loaded) {
        return {};
    }
    QFile file(m_path);
    if (!file.exists()) {
        m_loaded = m_tailChecked = true;
        m_fileLines = 0;
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return file.errorString();
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return file.errorString();
    }
    tarnel::journal::TJournalContents contents = tarnel::journal::ReadJournal(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), m_capacity);
    m_entries = std::move(contents.Entries);
    m_fileLines = contents.Lines;
    m_skipped = contents.Skipped;
    const auto complete = static_cast<qint64>(contents.CompleteBytes);
    m_completeBytes = complete < bytes.size() ? complete : -1;
    m_loaded = m_tailChecked = true;
    return {};
}

const std::vector<TJournalEntry>& TJournal::Entries() {
    Load();
    return m_entries;
}

QString TJournal::Append(const TJournalEntry& entry) {
    CheckTail();
    QFile file(m_path);
    // Its lines, counted once without reading the entries, so that it is compacted in time.
    if (!m_fileLines) {
        std::size_t lines = 0;
        if (file.open(QIODevice::ReadOnly)) {
            while (!file.atEnd()) {
                const QByteArray bytes = file.read(64 * 1024);
                if (bytes.isEmpty()) {
                    break;
                }
                lines += static_cast<std::size_t>(bytes.count('\n'));
            }
            file.close();
        }
        m_fileLines = lines > 0 ? lines - 1 : 0; // the header
    }
    if (const QString failure = MakeFolderOf(m_path); !failure.isEmpty()) {
        return failure;
    }
    // A line torn by a crash goes, so that the new one starts on a line of its own.
    if (m_completeBytes >= 0) {
        if (!file.resize(m_completeBytes)) {
            return file.errorString();
        }
        m_completeBytes = -1;
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return file.errorString();
    }
    // One write: the header with the first entry, so no file is ever a header alone.
    QByteArray line = file.size() == 0 ? Bytes(tarnel::journal::JournalHeaderLine()) : QByteArray();
    line += Bytes(tarnel::journal::JournalLine(entry));
    if (file.write(line) != line.size() || !SyncToDisk(file)) {
        return file.errorString();
    }
    file.close();
    ++*m_fileLines;
    if (m_loaded) {
        m_entries.push_back(entry);
        if (m_entries.size() > m_capacity) {
            m_entries.erase(m_entries.begin());
        }
    }
    // Compacted once it holds a tenth more than it keeps, not on every entry past the capacity.
    if (*m_fileLines > m_capacity + m_capacity / 10) {
        if (const QString failure = Load(); !failure.isEmpty()) {
            return failure;
        }
        return Rewrite(m_entries);
    }
    return {};
}

QString TJournal::Remove(std::vector<std::size_t> indexes) {
    if (const QString failure = Load(); !failure.isEmpty()) {
        return failure;
    }
    std::sort(indexes.begin(), indexes.end());
    std::vector<TJournalEntry> kept;
    kept.reserve(m_entries.size());
    for (std::size_t k = 0; k < m_entries.size(); ++k) {
        if (!std::binary_search(indexes.begin(), indexes.end(), k)) {
            kept.push_back(m_entries[k]);
        }
    }
    return Rewrite(kept);
}

QString TJournal::Rewrite(const std::vector<TJournalEntry>& entries) {
    if (const QString failure = MakeFolderOf(m_path); !failure.isEmpty()) {
        return failure;
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    QByteArray bytes = Bytes(tarnel::journal::JournalHeaderLine());
    for (const TJournalEntry& entry : entries) {
        bytes += Bytes(tarnel::journal::JournalLine(entry));
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        return file.errorString();
    }
    m_entries = entries;
    m_fileLines = entries.size();
    m_completeBytes = -1;
    return {};
}

} // namespace tarnel::window
