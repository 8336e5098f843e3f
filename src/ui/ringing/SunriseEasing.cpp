#include "ui/ringing/SunriseEasing.h"

#include "ui/design/Easing.h"

#include <algorithm>
#include <cmath>

namespace quellora::ui {

namespace {

constexpr double durationMs = 800;
// The animation driver's frame.
constexpr int frameMs = 16;

} // namespace

SunriseEasing::SunriseEasing(double value, double visibleStep, std::function<void(double, bool)> show, QObject* parent)
    : QObject(parent)
    , m_show(std::move(show))
    , m_visibleStep(visibleStep)
    , m_curve(easeInOut())
    , m_from(value)
    , m_to(value)
    , m_shown(value)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SunriseEasing::step);
}

double SunriseEasing::valueAt(double share) const
{
    return share >= 1 ? m_to : m_from + (m_to - m_from) * m_curve.valueForProgress(share);
}

void SunriseEasing::easeTo(double target)
{
    if (target == m_to)
        return;
    // A new value eases on from where the sky is now.
    m_from = isEasing() ? valueAt(runShare(static_cast<double>(m_clock.elapsed()), durationMs)) : m_shown;
    m_to = target;
    m_clock.start();
    step();
}

void SunriseEasing::step()
{
    const double share = runShare(static_cast<double>(m_clock.elapsed()), durationMs);
    const double value = valueAt(share);
    const bool atRest = share >= 1;
    if (atRest || std::abs(value - m_shown) >= m_visibleStep) {
        m_shown = value;
        m_show(value, atRest);
    }
    if (atRest)
        return;
    // The eased value only grows towards its end: find the share at which it
    // is next a visible step from what is shown, or the end.
    double later = 1;
    if (std::abs(m_to - m_shown) >= m_visibleStep) {
        double earlier = share;
        for (int i = 0; i < 20; ++i) {
            const double middle = (earlier + later) / 2;
            (std::abs(valueAt(middle) - m_shown) >= m_visibleStep ? later : earlier) = middle;
        }
    }
    const double waitMs = std::ceil((later - share) * durationMs);
    m_timer.start(std::max(frameMs, static_cast<int>(waitMs)));
}

} // namespace quellora::ui
