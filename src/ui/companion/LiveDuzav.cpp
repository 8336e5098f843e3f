#include "ui/companion/LiveDuzav.h"

#include "core/companion/DuzavLook.h"
#include "ui/design/Dov.h"
#include "ui/design/SpringAnimator.h"

#include <QPainter>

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
    connect(&m_fast, &QTimer::timeout, this, &LiveDuzav::drawFast);
    setAccessibleName(companionAccessibleName(m_duzav.stage, m_duzav.wilted));
}

LiveDuzav::~LiveDuzav() = default;

void LiveDuzav::setDuzav(Duzav duzav)
{
    m_duzav = std::move(duzav);
    m_restGlow = QImage();
    m_restOrbits = QImage();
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
    return m_slow.isActive() ? paceOf(m_duzav.frameRate) : 0;
}

double LiveDuzav::fastPace() const
{
    return m_fast.isActive() ? 1000.0 / m_fast.interval() : 0;
}

double LiveDuzav::now() const
{
    return m_timeSource ? m_timeSource() : companionClockSeconds();
}

bool LiveDuzav::clear(QImage& image) const
{
    // The layers are redrawn 30 times a second: keep their memory.
    const qreal scale = devicePixelRatioF();
    const QSize pixels(static_cast<int>(std::ceil(width() * scale)), static_cast<int>(std::ceil(height() * scale)));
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

void LiveDuzav::paintPicture(QImage& image, const Duzav& duzav, bool glowOnly) const
{
    if (!clear(image))
        return;
    QPainter painter(&image);
    const QRectF canvas(0, 0, width(), height());
    if (glowOnly)
        paintDuzavGlow(painter, duzav, canvas, duzav.time.value_or(0));
    else
        paintDuzav(painter, duzav, canvas, duzav.time.value_or(0));
}

void LiveDuzav::paintBack(double t, const Duzav& moving)
{
    const double restRadius = m_duzav.bodyRadius(width(), height());
    if (!clear(m_back) || !(restRadius > 0))
        return;
    const auto look = companion::deriveLook(moving, width(), height(), t);
    const double breathing = look.R / restRadius;
    QPainter painter(&m_back);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(look.centre.x, look.centre.y);
    painter.scale(breathing, breathing);
    painter.translate(-width() / 2.0, -height() / 2.0);
    painter.setOpacity(companion::flarePulse(t, true));
    painter.drawImage(QPointF(0, 0), m_restGlow);
    painter.setOpacity(1);
    painter.drawImage(QPointF(0, 0), m_restOrbits);
}

void LiveDuzav::ensureRestPictures()
{
    if (!m_restGlow.isNull() || !m_restOrbits.isNull())
        return;
    Duzav rest = m_duzav;
    rest.animated = false;
    rest.time.reset();
    rest.part = Duzav::Part::back;
    paintPicture(m_restGlow, rest, true);
    rest.bare = true;
    paintPicture(m_restOrbits, rest, false);
}

void LiveDuzav::drawSlow()
{
    const double t = now();
    ensureRestPictures();
    Duzav moving = m_duzav;
    moving.time = t;
    paintBack(t, moving);
    moving.part = Duzav::Part::front;
    paintPicture(m_front, moving, false);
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
    const QRegion before = riderArea();
    m_riders = m_duzav.movesRiders() ? riderShapes(m_duzav, QSizeF(size()), now()) : std::vector<RiderShape>{};
    m_lastFastArea = before + riderArea();
    update(m_lastFastArea);
}

void LiveDuzav::run()
{
    const int slowInterval = frameIntervalMillis(m_duzav.frameRate);
    if (!m_slow.isActive() || m_slow.interval() != slowInterval)
        m_slow.start(slowInterval);
    if (m_duzav.movesRiders()) {
        const int fastInterval = frameIntervalMillis(std::max(60.0, paceOf(m_duzav.frameRate)));
        if (!m_fast.isActive() || m_fast.interval() != fastInterval)
            m_fast.start(fastInterval);
    } else {
        m_fast.stop();
    }
}

void LiveDuzav::stop()
{
    m_slow.stop();
    m_fast.stop();
}

void LiveDuzav::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double scale = liftScale();
    if (scale != 1.0) {
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
    }
    if (!m_back.isNull())
        painter.drawImage(QPointF(0, 0), m_back);
    painter.setPen(Qt::NoPen);
    for (const RiderShape& rider : m_riders)
        painter.fillPath(rider.path, rider.star ? riderTint : withOpacity(riderTint, 0.95));
    if (!m_front.isNull())
        painter.drawImage(QPointF(0, 0), m_front);
}

void LiveDuzav::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_restGlow = QImage();
    m_restOrbits = QImage();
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
}

} // namespace quellora::ui
