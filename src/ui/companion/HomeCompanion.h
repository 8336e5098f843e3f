#pragma once

#include "core/companion/CompanionToss.h"
#include "core/companion/Duzav.h"
#include "ui/home/HomeServices.h"

#include <QWidget>

#include <optional>

namespace quellora {
class SoundBank;
class TimerService;
} // namespace quellora

namespace quellora::ui {

class DuzavView;
class LiveDuzav;

// The companion on the home screen's card: the layered live companion while
// the card animates, the plain drawing, still, otherwise. Only the form on
// show has timers, and the live one only while it is on screen.
class HomeCompanionDrawing final : public QWidget {
    Q_OBJECT
public:
    HomeCompanionDrawing(const Clock& clock, AnimationDriver& animation, QWidget* parent = nullptr);

    const Duzav& duzav() const { return m_duzav; }
    void setDuzav(Duzav duzav);
    bool isLive() const;
    LiveDuzav* live() const { return m_live; }
    DuzavView* still() const { return m_still; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Duzav m_duzav;
    LiveDuzav* m_live;
    DuzavView* m_still;
};

// The home screen's companion card drawn by the companion itself, following
// the card's look (stage, mood, animation, daylight, drowsiness and gaze).
// With the toss services the card's companion can also be picked up and
// thrown around the screen.
CompanionHooks homeCompanionHooks(std::optional<CompanionToss::Services> toss = std::nullopt);

// The companion as the card's look describes it.
Duzav homeDuzav(const HomeCompanionLook& look);

// The thrown companion on the desktop: the main loop's timers, the effect
// sounds, the monotonic clock, a seeded generator and the mouse button as
// the application sees it.
CompanionToss::Services desktopTossServices(TimerService& timers, SoundBank& sounds);

} // namespace quellora::ui
