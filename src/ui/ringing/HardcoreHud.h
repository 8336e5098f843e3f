#pragma once

#include "core/ports/Clock.h"
#include "core/ports/TimerService.h"
#include "core/ringing/HardcoreHudRules.h"
#include "core/util/Signal.h"

#include <QWidget>

#include <memory>

namespace quellora {
class EffectSounds;
class RingingSession;
}

namespace quellora::ui {

struct HardcoreHudFrame;

// The wake-up check's HUD: a glass capsule with the liquid orb that fills
// over the five active minutes, the title and status line, and the time still
// to go (a sun once passed). It only reads the session; when the warning
// comes on it plays the ask sound. The orb moves at most 30 frames a second
// while the HUD is visible.
class HardcoreHud : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 320;
    static constexpr int height = 108;

    HardcoreHud(std::shared_ptr<const RingingSession> session, EffectSounds& sounds, const Clock& clock,
                TimerService& timers, QWidget* parent = nullptr);
    ~HardcoreHud() override;

    // Light text on dark glass (the default), or the light look.
    void setDark(bool dark);
    // For a HUD on its way out: no more sounds, frames or repaints.
    void stopObserving();

    HardcoreHudRules::Look look() const;
    QString titleText() const;
    QString statusText() const;
    QString countdownText() const;
    // The state of the frame drawn now.
    HardcoreHudFrame frame() const;
    bool animatesOrb() const { return m_frames.armed(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // An eased move from one value to another over a fixed time.
    struct Tween {
        double from = 0;
        double to = 0;
        TimePoint start;
        double seconds = 0.3;
    };
    double valueOf(const Tween& tween) const;
    void retarget(Tween& tween, double to);
    HardcoreHudRules::Inputs inputs() const;
    void refresh();

    std::shared_ptr<const RingingSession> m_session;
    EffectSounds& m_sounds;
    const Clock& m_clock;
    TimerService& m_timers;
    bool m_dark = true;
    bool m_observing = true;
    HardcoreHudRules::WarningBell m_bell;
    Tween m_level;
    Tween m_warning;
    Tween m_done;
    TimePoint m_created;
    Connection m_changed;
    Timer m_frames;
};

} // namespace quellora::ui
