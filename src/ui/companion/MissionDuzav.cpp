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
    : DuzavView(clock, animation, look ? duzavFor(look()) : duzavFor({}), parent)
    , m_animation(animation)
    , m_look(std::move(look))
{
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
    // The look changes with the mission's progress; reading it at the frame
    // rate, on the frames' own tick, keeps the face in step without the
    // mission knowing its companion.
    if (m_look && !m_follow.isRiding())
        m_follow = m_animation.ride(framesPerSecond, [this] { follow(); });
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
