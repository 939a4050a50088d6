#pragma once

#include <QString>

namespace tarnel::window {

// Where a save dialog opens: the folder last saved in under the settings key `key`, else the
// documents folder, else the home folder.
QString SaveFolder(const QString& key);
// Remembers the folder of `savedPath` under `key` for the next save dialog.
void RememberSaveFolder(const QString& key, const QString& savedPath);

} // namespace tarnel::window
