#include "WindowStyle.h"

#include <QApplication>
#include <QMenuBar>
#include <QProxyStyle>

namespace tarnel::window {

namespace {

class TWindowStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (picture == SP_ToolBarHorizontalExtensionButton &&
            qobject_cast<const QMenuBar*>(widget) != nullptr) {
            return {};
        }
        return QProxyStyle::standardIcon(picture, option, widget);
    }
};

} // namespace

void InstallWindowStyle() {
    QApplication::setStyle(new TWindowStyle); // its base is made as QApplication would make its style
}

} // namespace tarnel::window
