/*
 * Writes a buffer to a device piece by piece and words the reason when writing a file has failed.
 */
#include "SavedFile.h"

#include "JournalTexts.h"
#include "QtText.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>

namespace tarnel::window {

bool WriteAll(QIODevice& device, const char* bytes, qint64 count) {
    while (count > 0) {
        const qint64 written = device.write(bytes, count);
        // Zero is a failure too: a device that takes nothing would otherwise keep the loop going
        // forever.
        if (written <= 0) {
            return false;
        }
        bytes += written;
        count -= written;
    }
    return true;
}

QString WriteFailure(const QFileDevice& file, const QString& path) {
    if (file.error() == QFileDevice::ResourceError) {
        return ToQString(
            texts::DiskFullIn(Utf16View(QDir::toNativeSeparators(QFileInfo(path).absolutePath()))));
    }
    return file.errorString();
}

} // namespace tarnel::window
