#include "ui/companion/LiveDuzav.h"

#include "core/companion/DuzavLook.h"
#include "ui/design/Dov.h"
#include "ui/design/ImageBands.h"
#include "ui/design/SpringAnimator.h"

#include <QPaintEvent>
#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace quellora::ui {

namespace {

const QColor riderTint = colorFromHex(0xFFE096);
constexpr double liftedScale = 1.05;

double paceOf(double frameRate)
{
    return 1000.0 / frameIntervalMillis(frameRate);
}

} // namespace

LiveDuzav::LiveDuzav(Duzav duzav, QWidget* parent) : QWidget(parent), m_duzav(std::move(duzav))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    m_lift = new SpringAnimator({0.4, 0.6}, 1.0, this);
    connect(m_lift, &SpringAnimator::valueChanged, this, qOverload<>(&QWidget::update));
    m_slow.setTimerType(Qt::PreciseTimer);
    m_fast.setTimerType(Qt::PreciseTimer);
    connect(&m_slow, &QTimer::timeout, this, &LiveDuzav::drawSlow);
    connect(&m_fast, &QTimer::timeout, this, &LiveDuzav::tick);
    setAccessibleName(companionAccessibleName(m_duzav.stage, m_duzav.wilted));
}

LiveDuzav::~LiveDuzav() = default;

void LiveDuzav::setDuzav(Duzav duzav)
{
    m_duzav = std::move(duzav);
    setAccessibleName(companionAccessibleName(m_duzav.stage, m_duzav.wilted));
    // Redraw at once, so a companion that just wilted loses its riders before
    // the fast pacer goes.
    drawSlow();
    drawFast();
    if (m_onScreen)
        run();
}

void LiveDuzav::setLifted(bool lifted)
{
    if (lifted == m_lifted)
        return;
    m_lifted = lifted;
    // From wherever the scale is now, so a reversal mid-way carries on smoothly.
    m_lift->setTarget(lifted ? liftedScale : 1.0);
}

double LiveDuzav::liftScale() const
{
    return m_lift->value();
}

void LiveDuzav::setTimeSource(DuzavView::TimeSource source)
{
    m_timeSource = std::move(source);
}

double LiveDuzav::slowPace() const
{
    return m_slow.isActive() || m_fast.isActive() ? paceOf(m_duzav.frameRate) : 0;
}

double LiveDuzav::fastPace() const
{
    return m_fast.isActive() ? 1000.0 / m_fast.interval() : 0;
}

double LiveDuzav::now() const
{
    return m_timeSource ? m_timeSource() : companionClockSeconds();
}

LiveDuzav::RestKey LiveDuzav::restKey() const
{
    return RestKey{m_duzav.stage,    m_duzav.wilted,     m_duzav.mood, m_duzav.fills, m_duzav.daylight,
                   m_duzav.silhouette, m_duzav.bare, size(),       devicePixelRatioF()};
}

namespace {

// An image of the widget's pixels, transparent; kept when the size holds, so
// the layers redrawn many times a second do not allocate each time.
bool clearToSize(QImage& image, QSizeF size, qreal scale)
{
    const QSize pixels(static_cast<int>(std::ceil(size.width() * scale)),
                       static_cast<int>(std::ceil(size.height() * scale)));
    if (pixels.isEmpty()) {
        image = QImage();
        return false;
    }
    if (image.size() != pixels || image.devicePixelRatio() != scale) {
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
    }
    image.fill(Qt::transparent);
    return true;
}

} // namespace

void LiveDuzav::ensureRestPictures()
{
    const RestKey key = restKey();
    if (m_restKey == key)
        return;
    m_restKey = key;
    m_restOrbits = duzavOrbitLines(m_duzav, QRectF(0, 0, width(), height()), 0);
    if (!clearToSize(m_restGlow, QSizeF(size()), key.scale))
        return;
    Duzav rest = m_duzav;
    rest.animated = false;
    rest.time.reset();
    QPainter painter(&m_restGlow);
    paintDuzavGlow(painter, rest, QRectF(0, 0, width(), height()), 0);
}

void LiveDuzav::paintBack(QSizeF canvas, qreal scale)
{
    const double restRadius = m_duzav.bodyRadius(canvas.width(), canvas.height());
    if (!clearToSize(m_back, canvas, scale) || !(restRadius > 0))
        return;
    Duzav moving = m_duzav;
    moving.time = m_slowTime;
    // Neither glow nor orbits look anywhere, and each call of the gaze is a
    // step of the eyes: the front's picture takes the one step per frame.
    moving.gaze = nullptr;
    const auto look = companion::deriveLook(moving, canvas.width(), canvas.height(), m_slowTime);
    const double breathing = look.R / restRadius;
    QPainter painter(&m_back);
    // Without antialiasing the scaled picture is sampled straight into the
    // layer instead of being filled as a shape, several times cheaper.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(look.centre.x, look.centre.y);
    painter.scale(breathing, breathing);
    painter.translate(-canvas.width() / 2, -canvas.height() / 2);
    if (!m_restGlow.isNull()) {
        painter.setOpacity(companion::flarePulse(m_slowTime, true));
        painter.drawImage(QPointF(0, 0), m_restGlow);
        painter.setOpacity(1);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const OrbitLine& line : m_restOrbits)
        painter.fillPath(line.outline, line.colour);
}

void LiveDuzav::paintFront(const Duzav& moving, QSizeF canvas, qreal scale)
{
    if (!clearToSize(m_front, canvas, scale))
        return;
    QPainter painter(&m_front);
    paintDuzav(painter, moving, QRectF(QPointF(0, 0), canvas), m_slowTime);
}

void LiveDuzav::drawSlow()
{
    ++m_slowFrames;
    m_slowTime = now();
    ensureRestPictures();
    Duzav moving = m_duzav;
    moving.time = m_slowTime;
    moving.part = Duzav::Part::front;
    const QSizeF canvas(size());
    // The layers may be drawn on another thread (below): the gaze is read
    // here, on the thread that owns the widgets, and only when this frame's
    // look asks for it, since each reading is a step of the eyes.
    if (moving.gaze) {
        std::optional<design::Point> gaze;
        Duzav asking = moving;
        asking.gaze = [&gaze, &moving] { return *(gaze = moving.gaze()); };
        companion::deriveLook(asking, canvas.width(), canvas.height(), m_slowTime);
        moving.gaze = nullptr;
        if (gaze)
            moving.gaze = [seen = *gaze] { return seen; };
    }
    const qreal scale = devicePixelRatioF();
    const auto paintLayers = [this, &moving, canvas, scale] {
        paintBack(canvas, scale);
        paintFront(moving, canvas, scale);
    };
    // The raster engine splits every large fill into pieces for the global
    // thread pool and waits for them: a frame of this companion makes dozens
    // of such hand-offs, which cost more than the drawing itself. On one of
    // the pool's own threads each fill stays whole, so the frame is handed
    // over once instead (text, the sleep letters, may be drawn on any thread
    // since Qt 6); when no thread is free it is drawn here.
    QSemaphore painted;
    if (QThreadPool::globalInstance()->tryStart([&] {
            paintLayers();
            painted.release();
        }))
        painted.acquire();
    else
        paintLayers();
    update();
}

QRegion LiveDuzav::riderArea() const
{
    // Where the riders show, through the lift, with a pixel of antialiasing.
    const double scale = liftScale();
    const QPointF centre = QRectF(rect()).center();
    QRegion area;
    for (const RiderShape& rider : m_riders) {
        const QRectF box = rider.path.boundingRect();
        const QRectF shown((box.topLeft() - centre) * scale + centre, box.size() * scale);
        area += shown.toAlignedRect().adjusted(-2, -2, 2, 2);
    }
    return area;
}

void LiveDuzav::drawFast()
{
    // Only the riders move at this pace: repaint where they were and are.
    ++m_fastFrames;
    const QRegion before = riderArea();
    m_riders = m_duzav.movesRiders() ? riderShapes(m_duzav, QSizeF(size()), now()) : std::vector<RiderShape>{};
    m_lastFastArea = before + riderArea();
    update(m_lastFastArea);
}

void LiveDuzav::run()
{
    const int slowInterval = frameIntervalMillis(m_duzav.frameRate);
    if (!m_duzav.movesRiders()) {
        m_fast.stop();
        if (!m_slow.isActive() || m_slow.interval() != slowInterval)
            m_slow.start(slowInterval);
        return;
    }
    // With riders, one timer paces both: every paint then covers a slow frame
    // and the riders' strips together, instead of two timers each asking for
    // a paint of their own a few milliseconds apart.
    m_slow.stop();
    const int fastInterval = frameIntervalMillis(std::max(60.0, paceOf(m_duzav.frameRate)));
    if (!m_fast.isActive() || m_fast.interval() != fastInterval) {
        m_sinceSlow = 0;
        m_fast.start(fastInterval);
    }
}

void LiveDuzav::tick()
{
    // Slow frames fall on the ticks nearest their own pace: the time owed is
    // kept, so 30 frames a second on a 60 tick land on every second tick and
    // any other pace keeps its average.
    const int slowInterval = frameIntervalMillis(m_duzav.frameRate);
    m_sinceSlow += m_fast.interval();
    if (2 * m_sinceSlow + m_fast.interval() >= 2 * slowInterval) {
        m_sinceSlow -= slowInterval;
        drawSlow();
    }
    drawFast();
}

void LiveDuzav::stop()
{
    m_slow.stop();
    m_fast.stop();
}

void LiveDuzav::paintEvent(QPaintEvent* event)
{
    // Only whole pictures are placed here; a fast frame's update covers just
    // the riders' strips.
    QPainter painter(this);
    const double scale = liftScale();
    if (scale != 1.0) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
    }
    // Lifted, the layers are scaled and placed whole; otherwise only where
    // the paint asks.
    drawImageInBands(painter, QPointF(0, 0), m_back, event->region());
    if (!m_riders.empty()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (const RiderShape& rider : m_riders)
            painter.fillPath(rider.path, rider.star ? riderTint : withOpacity(riderTint, 0.95));
        painter.restore();
    }
    drawImageInBands(painter, QPointF(0, 0), m_front, event->region());
}

void LiveDuzav::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    drawSlow();
    drawFast();
}

void LiveDuzav::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_onScreen = true;
    drawSlow();
    drawFast();
    run();
}

void LiveDuzav::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_onScreen = false;
    stop();
    // Hidden, perhaps for the rest of the day: the pictures are drawn again
    // when it shows.
    m_back = QImage();
    m_front = QImage();
    m_restGlow = QImage();
    m_restKey.reset();
}

} // namespace quellora::ui
