/*
 * Shows failures to the user in a modal box. Both ShowError overloads end in the same one, which
 * takes its caption from the executable's name and closes the message with a full stop.
 */
#include "ErrorDisplay.h"

#include "Messages.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace tarnel::window {

QString ApplicationTitle(const QString& executablePath) {
    const QString fileName = QFileInfo(executablePath).fileName();
    // Without a full stop indexOf gives -1, and left(-1) keeps the whole name. "TARNEL.EXE"
    // becomes "Tarnel".
    const QString stem = fileName.left(fileName.indexOf(u'.'));
    return stem.left(1) + stem.mid(1).toLower();
}

QString WithFullStop(const QString& message) {
    return QString::fromStdString(messages::WithFullStop(message.toStdString()));
}

void ShowError(const QString& message) {
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(QCoreApplication::applicationFilePath()),
                    WithFullStop(message), QMessageBox::Ok, QApplication::activeWindow());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK")); // also where Qt's texts are translated
    box.exec();
}

void ShowError(const std::exception& error) {
    // The exception's text is read as UTF-8.
    ShowError(QString::fromUtf8(error.what()));
}

} // namespace tarnel::window
