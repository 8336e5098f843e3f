#include "ui/design/HomeSky.h"

#include "core/design/StarField.h"
#include "ui/design/Dov.h"
#include "ui/design/FadedLayer.h"
#include "ui/design/ImageBands.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quellora::ui {

namespace {

template <std::size_t N>
QLinearGradient verticalGradient(const QRectF& rect, const std::pair<qreal, std::uint32_t> (&stops)[N])
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    for (const auto& [at, hex] : stops)
        gradient.setColorAt(at, colorFromHex(hex));
    return gradient;
}

void paintStars(QPainter& painter, const QRectF& rect, qreal opacity)
{
    painter.save();
    painter.setOpacity(opacity);
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing);
    design::forEachStar(rect.width(), rect.height(), [&](const design::Star& star) {
        painter.setBrush(whiteAt(std::clamp(star.opacity, 0.0, 1.0)));
        painter.drawEllipse(QRectF(rect.left() + star.x - star.radius, rect.top() + star.y - star.radius,
                                   2 * star.radius, 2 * star.radius));
    });
    painter.restore();
}

// The night, its stars and the dawn glow: everything beneath the day.
void paintBeforeDay(QPainter& painter, HomeClock::Sky sky, const QRectF& rect)
{
    static constexpr std::pair<qreal, std::uint32_t> night[] = {
        {0.00, 0x070512}, {0.38, 0x0E0A22}, {0.70, 0x1B1238}, {1.00, 0x34204F}};
    static constexpr std::pair<qreal, std::uint32_t> dawn[] = {{0.00, 0x150C2A}, {0.26, 0x2A1644}, {0.50, 0x47265A},
                                                               {0.70, 0x6E3560}, {0.84, 0xA04D5C}, {0.94, 0xE27F52},
                                                               {1.00, 0xFFB765}};
    painter.save();
    painter.fillRect(rect, verticalGradient(rect, night));
    const qreal starOpacity = design::starLayerOpacity(sky.glow);
    if (starOpacity > 0)
        paintStars(painter, rect, starOpacity);
    if (sky.glow > 0) {
        painter.setOpacity(std::min(sky.glow, 1.0));
        painter.fillRect(rect, verticalGradient(rect, dawn));
    }
    painter.restore();
}

// The daytime blue and the sun's glow at full strength; the caller fades them
// as one layer with the clouds that belong to it.
void paintDay(QPainter& painter, const QRectF& rect)
{
    static constexpr std::pair<qreal, std::uint32_t> day[] = {
        {0.00, 0x1756B8}, {0.42, 0x2E7FDC}, {0.78, 0x62ABEF}, {1.00, 0xA9D6F8}};
    painter.fillRect(rect, verticalGradient(rect, day));
    QRadialGradient sun(QPointF(rect.center().x(), rect.top() + 1.05 * rect.height()), 520);
    sun.setColorAt(0, withOpacity(colorFromHex(0xFFF1CF), 0.5));
    sun.setColorAt(1, Qt::transparent);
    painter.fillRect(rect, sun);
}

} // namespace

void paintHomeSkyStill(QPainter& painter, HomeClock::Sky sky, const QRectF& rect)
{
    paintHomeSky(painter, sky, rect, nullptr, 0);
}

void paintHomeSky(QPainter& painter, HomeClock::Sky sky, const QRectF& rect, const HomeClouds* clouds,
                  double elapsed)
{
    if (sky.day < 1)
        paintBeforeDay(painter, sky, rect);
    // The day fades in as a whole: its parts faded one by one would let the
    // dawn show through the sun's glow and the clouds.
    paintFaded(painter, rect, std::min(sky.day, 1.0), [&](QPainter& layer) {
        paintDay(layer, rect);
        if (clouds) {
            layer.setClipRect(rect, Qt::IntersectClip);
            clouds->paint(layer, rect.topLeft(), elapsed);
        }
    });
}

namespace {

// Milliseconds in which the fastest cloud moves one device pixel.
int cloudFrameMillis(qreal devicePixelRatio)
{
    double fastest = 0;
    for (const auto& row : design::cloudTable)
        fastest = std::max(fastest, row.speed);
    const double pixelsPerSecond = fastest * std::max<qreal>(devicePixelRatio, 1.0);
    return std::clamp(static_cast<int>(1000.0 / pixelsPerSecond), 16, 1000);
}

} // namespace

HomeSky::HomeSky(AnimationDriver& animation, HomeClock::Sky sky, bool clouds, QWidget* parent)
    : QWidget(parent), m_sky(sky), m_clouds(clouds), m_animation(animation)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    syncCloudField();
}

HomeSky::~HomeSky() = default;

void HomeSky::setSky(HomeClock::Sky sky)
{
    if (sky == m_sky)
        return;
    m_sky = sky;
    m_still = QImage();
    m_beforeDay = QImage();
    m_stale = rect();
    syncCloudField();
    update();
}

void HomeSky::setClouds(bool clouds)
{
    if (clouds == m_clouds)
        return;
    m_clouds = clouds;
    m_stale = rect();
    syncCloudField();
    update();
}

double HomeSky::driftSeconds() const
{
    return m_cloudField && m_drift.isValid() ? static_cast<double>(m_drift.elapsed()) / 1000.0 : 0.0;
}

void HomeSky::syncCloudField()
{
    // The clouds exist only while the day shows: made when it begins, gone
    // when it ends, laid out afresh each time.
    const bool wanted = m_clouds && m_sky.day > 0;
    if (!wanted) {
        m_cloudField.reset();
        m_frames.stop();
        return;
    }
    if (!m_cloudField) {
        m_cloudField = std::make_unique<HomeClouds>();
        if (width() > 0)
            layOutClouds();
    }
    if (isVisible() && m_cloudField->isBuilt())
        driftClouds();
}

void HomeSky::driftClouds()
{
    // The clouds move a few points a second and are drawn on whole pixels:
    // a frame each time the fastest one has moved a pixel looks the same as
    // sixty a second, at a small part of the cost.
    const double pace = 1000.0 / cloudFrameMillis(devicePixelRatioF());
    if (m_frames.pace() != pace)
        m_frames = m_animation.ride(pace, [this] { advanceClouds(); });
}

void HomeSky::layOutClouds()
{
    // Sprites are drawn at the screen's pixels per point; each layout starts
    // the drift again from the table's places.
    m_cloudField->rebuild(size(), devicePixelRatioF());
    m_drift.start();
    m_lastPainted = 0;
    m_shownStraight = false;
    m_stale = rect();
    if (isVisible())
        driftClouds();
}

void HomeSky::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_still = QImage();
    if (m_cloudField && QSizeF(size()) != m_cloudField->laidOut() && width() > 0)
        layOutClouds();
}

bool HomeSky::event(QEvent* event)
{
    // Moved to a screen of another pixel density: sharp sprites again.
    if (event->type() == QEvent::ScreenChangeInternal && m_cloudField && width() > 0
        && m_cloudField->scale() != devicePixelRatioF())
        layOutClouds();
    return QWidget::event(event);
}

void HomeSky::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A restored window shows the frame it had when it was minimized, its
    // clouds where they were then; the strips of the clouds that moved since
    // would leave pieces of them beside pieces of the new frame. The whole sky
    // is painted again, as after hiding.
    m_stale = rect();
    update();
    syncCloudField();
}

void HomeSky::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_frames.stop();
    // A window hidden in the tray may stay so all day: its sky is painted
    // again, once, when it shows.
    m_still = QImage();
    m_beforeDay = QImage();
    m_dayStill = QImage();
    m_composed = QImage();
    m_shownStraight = false;
}

qsizetype HomeSky::keptPictureBytes() const
{
    return m_still.sizeInBytes() + m_beforeDay.sizeInBytes() + m_dayStill.sizeInBytes() + m_composed.sizeInBytes();
}

void HomeSky::advanceClouds()
{
    if (!m_cloudField || !m_cloudField->isBuilt())
        return;
    const double now = driftSeconds();
    const qreal scale = devicePixelRatioF();
    const auto pixel = [scale](const QRectF& frame) {
        return QPointF(std::round(frame.x() * scale), std::round(frame.y() * scale));
    };
    // Only the clouds that reached another pixel are composed again: the
    // slower ones are drawn where they already show, so the strips stay
    // small and nothing is repainted before a cloud reaches its next pixel.
    QRegion dirty;
    for (std::size_t i = 0; i < design::cloudTable.size(); ++i) {
        const QRectF before = m_cloudField->frame(i, m_lastPainted);
        const QRectF after = m_cloudField->frame(i, now);
        if (pixel(before) == pixel(after))
            continue;
        dirty += before.toAlignedRect().adjusted(-1, -1, 1, 1);
        dirty += after.toAlignedRect().adjusted(-1, -1, 1, 1);
    }
    if (dirty.isEmpty())
        return;
    // Composed at this moment, not the paint's: a cloud left out here must
    // not reach its next pixel by then and show torn where the strips cross it.
    m_staleDrift = now;
    m_stale += dirty;
    update(dirty);
}

const QImage& HomeSky::kept(QImage& image, const std::function<void(QPainter&, const QRectF&)>& paint)
{
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (image.size() != pixels || image.devicePixelRatio() != dpr) {
        // The sky is opaque: kept without alpha, each frame copies its rows
        // instead of blending them.
        image = QImage(pixels, QImage::Format_RGB32);
        image.setDevicePixelRatio(dpr);
        QPainter painter(&image);
        paint(painter, QRectF(QPointF(0, 0), QSizeF(size())));
    }
    return image;
}

const QImage& HomeSky::still()
{
    return kept(m_still, [this](QPainter& painter, const QRectF& rect) { paintHomeSkyStill(painter, m_sky, rect); });
}

void HomeSky::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The whole sky anew (the window's first frame, a new hour, a new size)
    // with all of it to show is painted straight onto the screen: composing
    // the kept picture first and copying it over would hold the frame back by
    // a copy of the whole window. The kept picture is composed when a later
    // frame needs it, with the clouds where the screen shows them.
    if (wholeSkyStale() && (QRegion(rect()) - event->region()).isEmpty()) {
        m_lastPainted = m_staleDrift = driftSeconds();
        m_shownStraight = true;
        paintHomeSky(painter, m_sky, QRectF(rect()), m_cloudField.get(), m_lastPainted);
        return;
    }
    compose();
    drawImageInBands(painter, QPointF(0, 0), m_composed, event->region());
}

bool HomeSky::keptSkyFits() const
{
    const qreal dpr = devicePixelRatioF();
    return m_composed.size() == (QSizeF(size()) * dpr).toSize() && m_composed.devicePixelRatio() == dpr;
}

bool HomeSky::wholeSkyStale() const
{
    return !keptSkyFits() || (QRegion(rect()) - m_stale).isEmpty();
}

void HomeSky::compose()
{
    const qreal dpr = devicePixelRatioF();
    if (!keptSkyFits()) {
        m_composed = QImage((QSizeF(size()) * dpr).toSize(), QImage::Format_RGB32);
        m_composed.setDevicePixelRatio(dpr);
        m_stale = rect();
    }
    m_stale &= rect();
    if (m_stale.isEmpty())
        return;
    QPainter painter(&m_composed);
    // One moment for all of it, so the clouds line up across the bands.
    if ((QRegion(rect()) - m_stale).isEmpty()) {
        // After a frame painted straight the screen shows the clouds at that
        // frame's moment, or at a tick's since, which asked for the strips of
        // every cloud that moved.
        m_lastPainted = std::exchange(m_shownStraight, false) ? m_staleDrift : driftSeconds();
        // The whole kept sky anew is painted in one pass, layers and clouds
        // in one go: the pictures kept for the strips the clouds cross are
        // made when a cloud first moves. A whole sky is rare enough to let
        // the raster engine share it out to its helper threads.
        paintHomeSky(painter, m_sky, QRectF(rect()), m_cloudField.get(), m_lastPainted);
        m_stale = QRegion();
        return;
    }
    // Rectangle by rectangle, in bands of fewer rows than the raster engine
    // shares out to its helper threads (it does so for 96 rows, and for any
    // blend clipped to more than a rectangle), so that no frame of the
    // clouds wakes them.
    m_lastPainted = m_staleDrift;
    const int rows = std::max(1, static_cast<int>(std::floor(95 / dpr)));
    for (const QRect& part : m_stale) {
        for (int top = part.top(); top <= part.bottom(); top += rows) {
            const QRect band(part.left(), top, part.width(), std::min(rows, part.bottom() + 1 - top));
            painter.save();
            painter.setClipRect(band);
            paintSky(painter, QRegion(band));
            painter.restore();
        }
    }
    m_stale = QRegion();
}

void HomeSky::paintSky(QPainter& painter, const QRegion& area)
{
    const double day = std::min(m_sky.day, 1.0);
    if (!m_cloudField || day <= 0 || day >= 1) {
        drawImageInBands(painter, QPointF(0, 0), still(), area);
        if (m_cloudField && day > 0)
            m_cloudField->paint(painter, QPointF(0, 0), m_lastPainted);
        return;
    }
    // Part way into the day the clouds fade with the day's blue as one
    // layer, made afresh over the strips they cross.
    drawImageInBands(painter, QPointF(0, 0),
                     kept(m_beforeDay,
                          [this](QPainter& p, const QRectF& rect) {
                              paintHomeSkyStill(p, HomeClock::Sky{m_sky.glow, 0}, rect);
                          }),
                     area);
    const QImage& dayStill = kept(m_dayStill, [](QPainter& p, const QRectF& rect) {
        paintHomeSkyStill(p, HomeClock::Sky{0, 1}, rect);
    });
    const QRectF dirty = area.boundingRect();
    painter.setClipRegion(area, Qt::IntersectClip);
    paintFaded(painter, dirty, day, [&](QPainter& layer) {
        layer.drawImage(
            dirty, dayStill,
            QRectF(dirty.topLeft() * dayStill.devicePixelRatio(), dirty.size() * dayStill.devicePixelRatio()));
        m_cloudField->paint(layer, QPointF(0, 0), m_lastPainted);
    });
}

} // namespace quellora::ui
