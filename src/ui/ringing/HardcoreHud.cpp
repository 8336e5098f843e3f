/*
 * Draws the check from three eased values (orb level, warning tint, done mix) that follow the
 * session. Two paths meet here: a session change runs refresh, which may play the sound and gives
 * the tweens new targets, while a repeating timer, armed on show, only asks for repaints. No tick
 * advances anything, as each value is worked out from the clock when a frame is drawn, so late
 * frames don't slow the motion. After stopObserving both paths stay cut.
 */
#include "ui/ringing/HardcoreHud.h"

#include "core/design/Spring.h"
#include "core/engine/RingingSession.h"
#include "core/ports/EffectSounds.h"
#include "ui/design/Easing.h"
#include "ui/ringing/HardcoreHudPainter.h"

#include <QPainter>

#include <algorithm>
#include <chrono>

namespace quellora::ui {

namespace {

using namespace HardcoreHudRules;

// At most 30 frames a second.
constexpr Millis frameInterval{34};
constexpr double levelSeconds = 0.9;
constexpr double warningSeconds = 0.3;
constexpr double doneSeconds = 0.45;
constexpr design::SpringParameters entranceSpring{0.5, 0.78};
// The platform's reference date (2001-01-01 UTC) in Unix seconds: the waves'
// phase counts from there.
constexpr double referenceDate = 978307200;

double secondsBetween(TimePoint from, TimePoint to)
{
    return std::chrono::duration<double>(to - from).count();
}

} // namespace

HardcoreHud::HardcoreHud(std::shared_ptr<const RingingSession> session, EffectSounds& sounds, const Clock& clock,
                         TimerService& timers, QWidget* parent)
    : QWidget(parent)
    , m_session(std::move(session))
    , m_sounds(sounds)
    , m_clock(clock)
    , m_timers(timers)
    , m_created(clock.now())
{
    setFixedSize(width, height);
    setAttribute(Qt::WA_TranslucentBackground);
    // Mouse events go past the HUD to the widget that holds it, so that one can take a drag.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const Inputs now = inputs();
    // Both ends are equal, so a HUD opened in the middle of a check starts at the current level
    // instead of filling up from zero.
    m_level = Tween{orbLevel(now.progress, now.completed), orbLevel(now.progress, now.completed), m_created,
                    levelSeconds};
    const double warns = warning(now) ? 1 : 0;
    m_warning = Tween{warns, warns, m_created, warningSeconds};
    const double done = now.completed ? 1 : 0;
    m_done = Tween{done, done, m_created, doneSeconds};
    // The result is dropped: a warning already on at this point makes no sound.
    m_bell.update(warning(now));
    m_changed = m_session->changed.connect([this] { refresh(); });
}

HardcoreHud::~HardcoreHud() = default;

void HardcoreHud::setDark(bool dark)
{
    m_dark = dark;
    update();
}

// The flag outlasts the two resets; without it a later showEvent would arm the frame timer again.
void HardcoreHud::stopObserving()
{
    m_changed.reset();
    m_frames.reset();
    m_observing = false;
}

Inputs HardcoreHud::inputs() const
{
    return Inputs{m_session->hardcoreProgress(), m_session->hardcoreElapsedSeconds(),
                  m_session->hardcoreIdleRemainingSeconds(), m_session->hardcoreCompleted()};
}

Look HardcoreHud::look() const
{
    return lookOf(inputs());
}

QString HardcoreHud::titleText() const
{
    return QString::fromStdString(title(inputs()));
}

QString HardcoreHud::statusText() const
{
    return QString::fromStdString(statusLine(inputs()));
}

QString HardcoreHud::countdownText() const
{
    return QString::fromStdString(countdown(inputs().elapsedSeconds));
}

// Clamping holds `from` before the start and `to` after the end: 0.45 s into the 0.9 s level tween
// the curve gets 0.5, and from 0.9 s on it gets 1. `seconds` must not be zero.
double HardcoreHud::valueOf(const Tween& tween) const
{
    const double seconds = secondsBetween(tween.start, m_clock.now());
    const double progress = std::clamp(seconds / tween.seconds, 0.0, 1.0);
    static const QEasingCurve curve = easeInOut();
    return tween.from + (tween.to - tween.from) * curve.valueForProgress(progress);
}

void HardcoreHud::retarget(Tween& tween, double to)
{
    if (tween.to == to)
        return;
    // Read while the old target and start still stand, so the move bends without a jump. A warning
    // turned back at 0.4 runs from 0.4 to 0, again over the full 0.3 s.
    tween.from = valueOf(tween);
    tween.to = to;
    tween.start = m_clock.now();
}

void HardcoreHud::refresh()
{
    const Inputs now = inputs();
    if (m_bell.update(warning(now)))
        m_sounds.play(AppSound::ask, 1.0f);
    retarget(m_level, orbLevel(now.progress, now.completed));
    retarget(m_warning, warning(now) ? 1 : 0);
    retarget(m_done, now.completed ? 1 : 0);
    update();
}

HardcoreHudFrame HardcoreHud::frame() const
{
    const TimePoint now = m_clock.now();
    const auto entrance = design::springStep({0, 0}, 1, secondsBetween(m_created, now), entranceSpring);
    const double unixSeconds = std::chrono::duration<double>(now.time_since_epoch()).count();
    return HardcoreHudFrame{.inputs = inputs(),
                            .level = valueOf(m_level),
                            .warningMix = valueOf(m_warning),
                            .doneMix = valueOf(m_done),
                            .entrance = entrance.value,
                            .time = unixSeconds - referenceDate,
                            .dark = m_dark};
}

void HardcoreHud::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintHardcoreHud(painter, frame(), QRectF(rect()));
}

void HardcoreHud::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The armed check keeps a running timer from being replaced when another show event comes.
    if (m_observing && !m_frames.armed())
        m_frames = m_timers.repeating(frameInterval, [this] { update(); });
}

void HardcoreHud::hideEvent(QHideEvent* event)
{
    m_frames.reset();
    QWidget::hideEvent(event);
}

} // namespace quellora::ui
