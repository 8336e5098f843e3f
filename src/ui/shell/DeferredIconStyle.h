#pragma once

#include <QProxyStyle>

namespace quellora::ui {

// The application's style with one difference: the icons of the menu bar's
// and tool bars' overflow buttons are asked of the style only when one is
// drawn. Qt's menu bar asks for its icon as it is made, and the style reads it
// from a picture file, whose format Qt finds by loading every image plugin:
// the program would map all of them at start for a button that shows only
// when the menu bar is too narrow for its menus.
class DeferredIconStyle final : public QProxyStyle {
public:
    // Over the application's style as it is now.
    DeferredIconStyle();

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace quellora::ui
