#include "ui/companion/DuzavView.h"

#include "core/companion/DuzavMotion.h"
#include "ui/companion/DuzavPainting.h"

#include <QDateTime>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quellora::ui {

double companionClockSeconds()
{
    return companion::referenceSeconds(TimePoint(Millis(QDateTime::currentMSecsSinceEpoch())));
}

QString companionAccessibleName(int stage, bool wilted)
{
    QString name = QStringLiteral("Companion, stage %1 of 8").arg(static_cast<long long>(stage) + 1);
    if (wilted)
        name += QStringLiteral(", wilted");
    return name;
}

DuzavView::DuzavView(Duzav duzav, QWidget* parent) : QWidget(parent), m_duzav(std::move(duzav))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    m_frames.setTimerType(Qt::PreciseTimer);
    connect(&m_frames, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    changed();
}

DuzavView* DuzavView::figure(int stage, bool wilted, DuzavMood mood, QWidget* parent)
{
    Duzav duzav;
    duzav.stage = stage;
    duzav.wilted = wilted;
    duzav.mood = mood;
    duzav.fills = true;
    duzav.animated = true;
    duzav.frameRate = 30;
    return new DuzavView(std::move(duzav), parent);
}

void DuzavView::setDuzav(Duzav duzav)
{
    m_duzav = std::move(duzav);
    changed();
}

void DuzavView::setStage(int stage)
{
    m_duzav.stage = stage;
    changed();
}

void DuzavView::setWilted(bool wilted)
{
    m_duzav.wilted = wilted;
    changed();
}

void DuzavView::setMood(DuzavMood mood)
{
    m_duzav.mood = mood;
    changed();
}

void DuzavView::setFills(bool fills)
{
    m_duzav.fills = fills;
    changed();
}

void DuzavView::setAnimated(bool animated, double frameRate)
{
    m_duzav.animated = animated;
    m_duzav.frameRate = frameRate;
    changed();
}

void DuzavView::setLively(bool lively)
{
    m_duzav.lively = lively;
    changed();
}

void DuzavView::setDaylight(bool daylight)
{
    m_duzav.daylight = daylight;
    changed();
}

void DuzavView::setDrowsy(bool drowsy)
{
    m_duzav.drowsy = drowsy;
    changed();
}

void DuzavView::setGaze(std::function<design::Point()> gaze)
{
    m_duzav.gaze = std::move(gaze);
    changed();
}

void DuzavView::setTime(std::optional<double> time)
{
    m_duzav.time = time;
    changed();
}

void DuzavView::setSilhouette(bool silhouette)
{
    m_duzav.silhouette = silhouette;
    changed();
}

void DuzavView::setBare(bool bare)
{
    m_duzav.bare = bare;
    changed();
}

void DuzavView::setPart(Part part)
{
    m_duzav.part = part;
    changed();
}

void DuzavView::setTimeSource(TimeSource source)
{
    m_timeSource = std::move(source);
    update();
}

double DuzavView::pictureTime() const
{
    if (m_duzav.time)
        return *m_duzav.time;
    if (m_duzav.animated)
        return m_timeSource ? m_timeSource() : companionClockSeconds();
    return 0;
}

void DuzavView::changed()
{
    setAccessibleName(companionAccessibleName(m_duzav.stage, m_duzav.wilted));
    updateTicking();
    update();
}

void DuzavView::updateTicking()
{
    // A fixed time wins over animation: the picture moves only when the
    // caller hands in a new time.
    const bool wanted = m_onScreen && m_duzav.animated && !m_duzav.time;
    if (!wanted) {
        m_frames.stop();
        return;
    }
    const int interval = frameIntervalMillis(m_duzav.frameRate);
    if (!m_frames.isActive() || m_frames.interval() != interval)
        m_frames.start(interval);
}

void DuzavView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintDuzav(painter, m_duzav, QRectF(rect()), pictureTime());
}

void DuzavView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_onScreen = true;
    updateTicking();
}

void DuzavView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Also a minimised window: nothing on screen needs new frames.
    m_onScreen = false;
    updateTicking();
}

} // namespace quellora::ui
