#pragma once

#include <QString>

class QFileDevice;
class QIODevice;

namespace tarnel::window {

// Writes all of `bytes`, again after a short write: the write that meets a full disk writes what
// fits and says nothing (Qt's "Unknown error"), the next one says why. False when a write failed.
bool WriteAll(QIODevice& device, const char* bytes, qint64 count);

// Why `file`, written to `path`, failed: a full disk in the window's words naming the folder (Qt's
// ResourceError of a write is ENOSPC), else Qt's words.
QString WriteFailure(const QFileDevice& file, const QString& path);

} // namespace tarnel::window
