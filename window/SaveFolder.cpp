/*
 * Keeps one folder per settings key and skips a stored one that has since disappeared.
 */
#include "SaveFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace tarnel::window {

QString SaveFolder(const QString& key) {
    // The empty test is needed because QDir takes an empty path as the current directory, which
    // would pass as existing.
    const auto usable = [](const QString& folder) {
        return !folder.isEmpty() && QDir(folder).exists();
    };
    if (const QString last = QSettings().value(key).toString(); usable(last)) {
        return last;
    }
    if (const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        usable(documents)) {
        return documents;
    }
    return QDir::homePath();
}

void RememberSaveFolder(const QString& key, const QString& savedPath) {
    QSettings().setValue(key, QFileInfo(savedPath).absolutePath());
}

} // namespace tarnel::window
