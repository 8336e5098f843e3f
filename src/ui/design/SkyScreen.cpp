#include "ui/design/SkyScreen.h"

#include "ui/design/Dov.h"
#include "ui/design/HomeSky.h"
#include "ui/design/ImageBands.h"
#include "ui/design/SkyGlass.h"

#include <QGridLayout>
#include <QPaintEvent>
#include <QPainter>

#include <chrono>

namespace quellora::ui {

void paintSkyBackdrop(QPainter& painter, HomeClock::Sky sky, const QRectF& rect)
{
    paintHomeSkyStill(painter, sky, rect);
    if (sky.day <= 0)
        return;
    painter.save();
    QLinearGradient tint(QPointF(rect.center().x(), rect.top() + 0.45 * rect.height()),
                         QPointF(rect.center().x(), rect.bottom()));
    tint.setColorAt(0, Qt::transparent);
    tint.setColorAt(1, withOpacity(colorFromHex(0x0B2A6E), 0.5));
    painter.setOpacity(std::min(sky.day, 1.0));
    painter.fillRect(rect, tint);
    painter.restore();
}

SkyScreen::SkyScreen(const Clock& clock, QWidget* content, QWidget* parent) : QWidget(parent), m_clock(clock)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSkyCards(this, true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content)
        setContent(content);
}

void SkyScreen::setContent(QWidget* content)
{
    auto* layout = static_cast<QGridLayout*>(this->layout());
    if (m_content) {
        layout->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    if (!m_content)
        return;
    // Content that wants the room gets it; smaller content sits in the middle.
    const QSizePolicy policy = m_content->sizePolicy();
    Qt::Alignment alignment;
    if (!(policy.horizontalPolicy() & QSizePolicy::ExpandFlag))
        alignment |= Qt::AlignHCenter;
    if (!(policy.verticalPolicy() & QSizePolicy::ExpandFlag))
        alignment |= Qt::AlignVCenter;
    layout->addWidget(m_content, 0, 0, alignment);
}

void SkyScreen::paintEvent(QPaintEvent* event)
{
    // The light steps once a minute; reading the time zone on every frame of
    // an animation above the sky would only ask the file system again.
    const TimePoint now = m_clock.now();
    const auto minute = std::chrono::floor<std::chrono::minutes>(now).time_since_epoch().count();
    if (m_skyMinute != minute) {
        m_sky = HomeClock::sky(HomeClock::hour(now));
        m_skyMinute = minute;
    }
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (m_cache.size() != pixels || m_cachedSky != m_sky) {
        // Opaque, so that the frames of animations above it copy its rows
        // rather than blend them.
        m_cache = QImage(pixels, QImage::Format_RGB32);
        m_cache.setDevicePixelRatio(dpr);
        QPainter cachePainter(&m_cache);
        paintSkyBackdrop(cachePainter, m_sky, QRectF(QPointF(0, 0), QSizeF(size())));
        m_cachedSky = m_sky;
    }
    QPainter painter(this);
    drawImageInBands(painter, QPointF(0, 0), m_cache, event->region());
}

} // namespace quellora::ui
