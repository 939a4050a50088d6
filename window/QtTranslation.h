#pragma once

class QCoreApplication;

namespace tarnel::window {

// Loads Qt's own translation for the user's locale (qtbase_*.qm from Qt's translations folder), so
// that the entries' context menu and Qt's standard dialogs follow the desktop's language. Nothing
// happens when no translation is installed for it.
void InstallQtTranslation(QCoreApplication& application);

} // namespace tarnel::window
