/*
 * Paints the application's logo and sets the pointer for links. AppLogo keeps only its size and
 * hands the application-wide window icon to paintAppLogo at each repaint, so the choice between
 * the icon and the drawn fallback is made afresh every time.
 */
#include "ui/design/AppLogo.h"

#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/Symbols.h"

#include <QApplication>
#include <QPainter>

#include <cmath>

namespace quellora::ui {

void paintAppLogo(QPainter& painter, const QRectF& rect, const QIcon& icon)
{
    // The mark fills the largest centred square: a 100 by 60 rectangle gives a side of 60,
    // starting 20 in from the left.
    const qreal s = std::min(rect.width(), rect.height());
    const QRectF square(rect.center().x() - s / 2, rect.center().y() - s / 2, s, s);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Intersecting keeps a clip the caller has already set; the restore at the end brings it back
    // alone.
    painter.setClipPath(continuousRoundedRect(square, 0.22 * s), Qt::IntersectClip);
    if (!icon.isNull()) {
        const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        // The icon is requested in device pixels to stay sharp: 24 points at a ratio of 1.5 ask
        // for 36.
        const int pixels = static_cast<int>(std::ceil(s * dpr));
        painter.drawPixmap(square, icon.pixmap(QSize(pixels, pixels)), QRectF());
    } else {
        GradientToken shade{DOV::C::dawnSun, DOV::C::coral, DOV::Unit::topLeading, DOV::Unit::bottomTrailing};
        painter.fillPath(continuousRoundedRect(square, 0.3 * s), shade.in(square));
        const qreal glyph = 0.45 * s;
        paintSymbol(painter, QStringLiteral("sunrise.fill"),
                    QRectF(square.center().x() - glyph / 2, square.center().y() - glyph / 2, glyph, glyph), Qt::white);
    }
    painter.restore();
}

AppLogo::AppLogo(qreal size, QWidget* parent) : QWidget(parent), m_size(size)
{
    // Rounding up keeps a fractional size from being cut off: 22.5 gets a widget of 23.
    const int side = static_cast<int>(std::ceil(size));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QString());
    setFocusPolicy(Qt::NoFocus);
}

QSize AppLogo::sizeHint() const
{
    const int side = static_cast<int>(std::ceil(m_size));
    return {side, side};
}

void AppLogo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintAppLogo(painter, QRectF(0, 0, m_size, m_size), QApplication::windowIcon());
}

void applyLinkCursor(QWidget* widget)
{
    // Qt shows a widget's cursor while the pointer is over it and restores the
    // one beneath when it leaves: exactly a link's behaviour.
    widget->setCursor(Qt::PointingHandCursor);
}

} // namespace quellora::ui
