// The least a window with text costs in Qt Widgets: tarnel's size, caption and font, one label.
// Start-up and memory of tarnel are measured against this floor.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Определение характеристик гофрокартона по ГОСТ 9142-90"));
    window.setFixedSize(564, 351);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    window.setFont(font);
    QLabel label(QStringLiteral("Внутренние размеры гофроящика, мм"), &window);
    label.move(8, 152);
    window.show();
    return QApplication::exec();
}
