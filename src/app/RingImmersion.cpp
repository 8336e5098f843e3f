/*
 * Decides at run time how far the ring can take over the screen, and hands the caller one object
 * to drive through a common interface. A keyboard grab that can be made settles it for X11, then
 * the Qt platform name for Wayland; elsewhere the plain NoScreenImmersion does the job.
 */
#include "app/RingImmersion.h"

#include "core/util/Log.h"
#include "platform/ringing/X11KeyboardGrab.h"

#include <QGuiApplication>
#include <QWindow>

namespace quellora::app {

namespace {

class X11Immersion final : public ui::ScreenImmersion {
public:
    explicit X11Immersion(std::unique_ptr<platform::X11KeyboardGrab> grab) : m_grab(std::move(grab)) {}

    void begin() override {}
    // winId makes the native window if there is none yet, and X11 window ids fit in 32 bits.
    void holdKeyboard(QWindow& window) override { m_grab->grab(static_cast<quint32>(window.winId())); }
    bool holdsKeyboard() const override { return m_grab->isHeld(); }
    void releaseKeyboard() override { m_grab->release(); }

private:
    std::unique_ptr<platform::X11KeyboardGrab> m_grab;
};

// Wayland lets no client stack above others, steal the focus or hold the
// keyboard: the ring covers each display in full screen and that is all.
class WaylandImmersion final : public ui::ScreenImmersion {
public:
    void begin() override
    {
        // The flag belongs to this object, so a newly made immersion logs the notice again.
        if (m_told)
            return;
        m_told = true;
        log::notice("on Wayland the alarm covers each display in full screen only: other windows can still come "
                    "in front of it and take the keyboard");
    }
    void holdKeyboard(QWindow&) override {}
    bool holdsKeyboard() const override { return false; }
    void releaseKeyboard() override {}

private:
    bool m_told = false;
};

} // namespace

std::unique_ptr<ui::ScreenImmersion> makeScreenImmersion()
{
    if (auto grab = platform::X11KeyboardGrab::forApplication())
        return std::make_unique<X11Immersion>(std::move(grab));
    // A prefix match, so that the platform name "wayland-egl" counts as well as "wayland".
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return std::make_unique<WaylandImmersion>();
    return std::make_unique<ui::NoScreenImmersion>();
}

} // namespace quellora::app
