// The least a window with text costs in Qt Widgets: tarnel's size, caption and font, one label.
// Start-up and memory of tarnel are measured against this floor.
#include "DesignFont.h"
#include "QtText.h"
#include "WindowLayout.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    using namespace tarnel::window;
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(ToQString(tarnel::texts::Title));
    window.setFixedSize(form::ClientWidth, form::ClientHeight);
    window.setFont(form::DesignFont());
    const form::TCaption& caption = form::Captions.front();
    QLabel label(ToQString(caption.Text), &window);
    label.move(caption.Left, caption.Top);
    window.show();
    return QApplication::exec();
}
