/*
 * Replaces the geometry, hit testing and drawing of scroll bars and leaves other controls to
 * Fusion. handleRect derives the handle from the style option, and the sub-control rects, the hit
 * test and the painting all build on it, so a change there reaches all three. Range, position,
 * hover and press arrive with each option and nothing is stored, which lets one instance serve
 * many bars.
 */
#include "ui/design/SlimScrollBarStyle.h"

#include "ui/design/Dov.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <algorithm>

namespace quellora::ui {

namespace {

// The handle along the groove for the bar's range, page and position.
QRect handleRect(const QStyleOptionSlider& bar)
{
    const bool vertical = bar.orientation == Qt::Vertical;
    const QRect groove = bar.rect;
    const int length = vertical ? groove.height() : groove.width();
    // Widened before subtracting, since the span between two ints can exceed an int; the product
    // of length and page below is 64-bit for the same reason.
    const qint64 range = static_cast<qint64>(bar.maximum) - bar.minimum;
    int handle = length;
    if (range > 0) {
        // The handle's share of the groove is the page's share of the whole: range 600, page 200
        // and length 400 give 400 * 200 / 800 = 100. A page of 10 would give 6, which the clamp
        // raises to 36.
        const qint64 whole = range + bar.pageStep;
        handle = static_cast<int>(static_cast<qint64>(length) * bar.pageStep / std::max<qint64>(whole, 1));
        // The inner min keeps the lower bound from passing the upper one, which std::clamp does
        // not allow: a groove 20 long gets a handle of 20.
        handle = std::clamp(handle, std::min(SlimScrollBarStyle::minimumHandle, length), length);
    }
    // The position maps onto the free length only, so at the maximum a handle of 100 in a groove
    // of 400 starts at 300 and ends flush.
    const int start =
        QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition, length - handle, bar.upsideDown);
    return vertical ? QRect(groove.left(), groove.top() + start, groove.width(), handle)
                    : QRect(groove.left() + start, groove.top(), handle, groove.height());
}

} // namespace

SlimScrollBarStyle::SlimScrollBarStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void SlimScrollBarStyle::apply(QScrollBar* bar)
{
    // setStyle does not take ownership, so the application becomes the parent. The QPointer turns
    // null when the style is destroyed, and a later call then builds a new one.
    static QPointer<SlimScrollBarStyle> shared;
    if (!shared) {
        shared = new SlimScrollBarStyle;
        shared->setParent(qApp);
    }
    bar->setStyle(shared);
    // Makes the bar repaint as the pointer enters and leaves; without it the hover look could lag.
    bar->setAttribute(Qt::WA_Hover);
    bar->setAttribute(Qt::WA_TranslucentBackground);
    bar->setAutoFillBackground(false);
}

int SlimScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return extent;
    case PM_ScrollBarSliderMin:
        return minimumHandle;
    case PM_ScrollView_ScrollBarSpacing:
    case PM_ScrollView_ScrollBarOverlap:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect SlimScrollBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                         const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, part, widget);
    const QRect handle = handleRect(*bar);
    const bool vertical = bar->orientation == Qt::Vertical;
    switch (part) {
    case SC_ScrollBarGroove:
        return bar->rect;
    case SC_ScrollBarSlider:
        return handle;
    case SC_ScrollBarSubPage:
        // QRect corners are inclusive, hence the 1 before and after the handle. A handle at the
        // very start leaves an empty rect that catches no click.
        return vertical ? QRect(bar->rect.topLeft(), QPoint(bar->rect.right(), handle.top() - 1))
                        : QRect(bar->rect.topLeft(), QPoint(handle.left() - 1, bar->rect.bottom()));
    case SC_ScrollBarAddPage:
        return vertical ? QRect(QPoint(bar->rect.left(), handle.bottom() + 1), bar->rect.bottomRight())
                        : QRect(QPoint(handle.right() + 1, bar->rect.top()), bar->rect.bottomRight());
    default:
        // No arrow buttons and no first/last buttons.
        return {};
    }
}

QStyle::SubControl SlimScrollBarStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                             const QPoint& point, const QWidget* widget) const
{
    if (control != CC_ScrollBar)
        return QProxyStyle::hitTestComplexControl(control, option, point, widget);
    // The groove is not tried because it spans the whole bar. These three parts cover it without
    // overlap, so their order does not affect the result.
    for (const SubControl part : {SC_ScrollBarSlider, SC_ScrollBarSubPage, SC_ScrollBarAddPage})
        if (subControlRect(control, option, part, widget).contains(point))
            return part;
    return SC_None;
}

void SlimScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                            QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // With nothing to scroll the bar stays blank; handleRect would otherwise give a handle as long
    // as the groove.
    if (bar->maximum <= bar->minimum)
        return;
    // A press on the page area also sinks the bar, so the active part has to be the handle itself.
    const bool pressed = (bar->state & State_Sunken) && (bar->activeSubControls & SC_ScrollBarSlider);
    const bool hovered = (bar->state & State_MouseOver) != 0;
    // Only the drawing changes width. The rect that takes the clicks keeps the bar's full
    // thickness.
    const qreal width = pressed || hovered ? activeHandleWidth : handleWidth;
    const bool vertical = bar->orientation == Qt::Vertical;
    const QRectF handle = handleRect(*bar);
    // Two points in from the ends, centred across the bar.
    const QRectF shape = vertical
                             ? QRectF(handle.center().x() - width / 2, handle.top() + 2, width, handle.height() - 4)
                             : QRectF(handle.left() + 2, handle.center().y() - width / 2, handle.width() - 4, width);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    if (hovered || pressed) {
        const QRectF track = vertical ? QRectF(shape.left(), bar->rect.top() + 2, width, bar->rect.height() - 4)
                                      : QRectF(bar->rect.left() + 2, shape.top(), bar->rect.width() - 4, width);
        painter->setBrush(DOV::C::glass1);
        painter->drawRoundedRect(track, width / 2, width / 2);
    }
    painter->setBrush(pressed ? whiteAt(0.5) : hovered ? whiteAt(0.38) : whiteAt(0.24));
    painter->drawRoundedRect(shape, width / 2, width / 2);
    painter->restore();
}

} // namespace quellora::ui
