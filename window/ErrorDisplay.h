#pragma once

#include <QString>

#include <exception>

class QWidget;

namespace tarnel::window {

// The application title: the executable's file name without its folder and without everything from
// its first full stop, the first character as it is and the rest in lower case.
QString ApplicationTitle(const QString& executablePath);

// The message with a full stop appended, unless its last character is U+002E or lower.
QString WithFullStop(const QString& message);

// The one error display of the application: a modal box owned by the active window, the application
// title as caption, a stop icon, one OK button and the message with its full stop.
void ShowError(const QString& message);
void ShowError(const std::exception& error);

} // namespace tarnel::window
