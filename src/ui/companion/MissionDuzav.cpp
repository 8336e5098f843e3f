#include "ui/companion/MissionDuzav.h"

#include <utility>

namespace quellora::ui {

namespace {

constexpr double framesPerSecond = 30;

DuzavMood duzavMood(MissionCompanionMood mood)
{
    switch (mood) {
    case MissionCompanionMood::asleep: return DuzavMood::asleep;
    case MissionCompanionMood::waking: return DuzavMood::waking;
    case MissionCompanionMood::happy: return DuzavMood::happy;
    }
    return DuzavMood::asleep;
}

} // namespace

MissionDuzav::MissionDuzav(const Clock& clock, AnimationDriver& animation, CompanionLookSource look, QWidget* parent)
    : DuzavView(clock, animation, look ? duzavFor(look()) : duzavFor({}), parent), m_look(std::move(look))
{
    // The look changes with the mission's progress; reading it at the frame
    // rate keeps the face in step without the mission knowing its companion.
    m_follow.setInterval(frameIntervalMillis(framesPerSecond));
    connect(&m_follow, &QTimer::timeout, this, &MissionDuzav::follow);
}

Duzav MissionDuzav::duzavFor(const CompanionLook& look)
{
    Duzav duzav;
    duzav.stage = look.stage;
    duzav.mood = duzavMood(look.mood);
    duzav.fills = look.fills;
    duzav.animated = true;
    duzav.frameRate = framesPerSecond;
    return duzav;
}

void MissionDuzav::showEvent(QShowEvent* event)
{
    follow();
    if (m_look)
        m_follow.start();
    DuzavView::showEvent(event);
}

void MissionDuzav::hideEvent(QHideEvent* event)
{
    m_follow.stop();
    DuzavView::hideEvent(event);
}

void MissionDuzav::follow()
{
    if (!m_look)
        return;
    const CompanionLook look = m_look();
    const Duzav& shown = duzav();
    if (shown.stage != look.stage || shown.mood != duzavMood(look.mood) || shown.fills != look.fills)
        setDuzav(duzavFor(look));
}

} // namespace quellora::ui
