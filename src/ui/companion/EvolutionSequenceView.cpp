#include "ui/companion/EvolutionSequenceView.h"

#include "core/companion/EvolutionFrame.h"
#include "core/ports/EvolutionJinglePlayer.h"
#include "ui/companion/EvolutionFramePainting.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quellora::ui {

namespace {

// About one display refresh.
constexpr Millis refreshInterval{16};

} // namespace

EvolutionSequenceView::EvolutionSequenceView(Scene scene, Services services, QWidget* parent)
    : QWidget(parent), m_scene(std::move(scene)), m_services(services)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAccessibleName(QStringLiteral("Your Duzav is evolving"));
}

EvolutionSequenceView::~EvolutionSequenceView()
{
    // The frames' kept images would otherwise stay with the program for good.
    releaseEvolutionFrameScratch();
    // Taken away before its end: the owner still learns that the scene is
    // over, but later on the loop, never from inside its own teardown.
    if (!m_finished && m_scene.onFinished)
        m_services.timers.post(std::move(m_scene.onFinished));
}

EvolutionSequenceView::Factory EvolutionSequenceView::factory(Services services)
{
    return [services](int oldStage, int newStage, TimePoint start, bool withSound, std::function<void()> onFinished) {
        return new EvolutionSequenceView({oldStage, newStage, start, withSound, std::move(onFinished)}, services);
    };
}

double EvolutionSequenceView::elapsed() const
{
    return std::chrono::duration<double>(m_services.clock.now() - m_scene.start).count();
}

void EvolutionSequenceView::begin()
{
    if (m_begun)
        return;
    m_begun = true;
    if (m_scene.playsSound && m_services.jingle)
        m_services.jingle->play(m_scene.start);
    const double left = std::max(0.0, EvolutionFrame::duration - elapsed());
    m_end = m_services.timers.once(Millis(static_cast<Millis::rep>(std::ceil(left * 1000))), [this] { finish(); });
}

void EvolutionSequenceView::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_end.reset();
    if (m_scene.onFinished)
        m_scene.onFinished();
}

void EvolutionSequenceView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    begin();
    m_refresh = m_services.timers.repeating(refreshInterval, [this] { update(); });
}

void EvolutionSequenceView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Nothing on screen needs new frames; the end keeps its time.
    m_refresh.reset();
}

void EvolutionSequenceView::mousePressEvent(QMouseEvent* event)
{
    // The whole area takes the click, transparent parts included.
    event->accept();
}

void EvolutionSequenceView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        elapsed() > EvolutionFrame::clickableAfter)
        finish();
}

void EvolutionSequenceView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintEvolutionFrame(painter, {m_scene.fromStage, m_scene.toStage, elapsed()}, QSizeF(size()));
}

} // namespace quellora::ui
