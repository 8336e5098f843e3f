#pragma once

#include <QProxyStyle>

class QScrollBar;

namespace quellora::ui {

// The kit's scroll bar: a slim rounded handle in the glass colours on a clear
// track, no arrow buttons; the handle widens and brightens under the pointer
// and while dragged. A style, so the handle drawn is the handle that takes the
// clicks and drags.
class SlimScrollBarStyle final : public QProxyStyle {
public:
    static constexpr int extent = 12;
    static constexpr int handleWidth = 6;
    static constexpr int activeHandleWidth = 8;
    static constexpr int minimumHandle = 36;

    SlimScrollBarStyle();

    // The one shared style (owned by the application), applied to `bar`.
    static void apply(QScrollBar* bar);

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& point,
                                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
};

} // namespace quellora::ui
