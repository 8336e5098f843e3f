#pragma once

#include "core/ports/Clock.h"
#include "core/ports/HardcoreCheckWindowController.h"
#include "core/ports/TimerService.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QScreen>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace quellora {
class EffectSounds;
class OtherWindowList;
}

namespace quellora::ui {

class HardcoreHud;
class HardcorePanelWindow;
class HardcorePositionMemory;

// Shows the wake-up check in a small floating window with the HUD: near the
// bottom of the display by default (above the bars other programs dock
// there), else where the user last dragged it. One window at a time, bound to
// one session. A window destroyed or unmapped by another client while the
// check runs is followed by a new one at the same place within a second.
class HardcoreCheckPanel final : public HardcoreCheckWindowController {
public:
    struct Services {
        EffectSounds& sounds;
        const Clock& clock;
        TimerService& timers;
        const OtherWindowList& otherWindows;
        HardcorePositionMemory& memory;
        std::int64_t processId = 0;
        // Keeps the new window on every virtual desktop where the desktop
        // has them; may be empty.
        std::function<void(QWidget&)> keepOnEveryDesktop = {};
    };

    static constexpr Millis finishHold{1800};
    static constexpr Millis keepInterval{1000};
    static constexpr Millis fadeTime{350};

    explicit HardcoreCheckPanel(Services services);
    ~HardcoreCheckPanel() override;

    void show(std::shared_ptr<const RingingSession> session) override;
    void finish() override;
    void dismiss() override;

    // The display to place the panel on; none means the display in use.
    void setScreen(QScreen* screen) { m_screen = screen; }
    // Forces the dark look; else the HUD follows the desktop's palette.
    void setDark(bool dark) { m_dark = dark; }

    // The window's frame with the primary display's top-left as origin;
    // absent without a window or without any display.
    std::optional<QRectF> frameForCapture() const;

    QWidget* window() const;
    HardcoreHud* hud() const;
    const std::shared_ptr<const RingingSession>& session() const { return m_session; }

private:
    QScreen* displayForPlacement() const;
    double bottomBarHeight(const QScreen& screen) const;
    HardcorePanelWindow* makeWindow();
    void watchMoves(HardcorePanelWindow& window);
    void place(HardcorePanelWindow& window);
    void keepShown();
    void rebuildWindow();
    void remember(HardcorePanelWindow& window);
    void fadeStep();

    Services m_services;
    QPointer<QScreen> m_screen;
    std::optional<bool> m_dark;
    QPointer<HardcorePanelWindow> m_window;
    HardcoreHud* m_hud = nullptr;
    std::shared_ptr<const RingingSession> m_session;
    std::optional<QPoint> m_placedAt;
    Timer m_finish;
    Timer m_fade;
    Timer m_keep;
    TimePoint m_fadeStart;
    // A check to show once a screen comes; the watch ends with the panel.
    std::shared_ptr<const RingingSession> m_waitingForScreen;
    QObject m_screenWatch;
};

} // namespace quellora::ui
