/*
 * Picks the X11 helpers for the check panel at run time, with a fallback where they cannot be had.
 * The window list is then an object without X11 behind it, so callers need no null check. The
 * desktop keeper is then an empty function, which must be tested before it is called.
 */
#include "app/HardcoreDesktop.h"

#include "core/util/Log.h"
#include "platform/ringing/X11AllDesktops.h"
#include "platform/ringing/X11WindowList.h"

#include <QGuiApplication>
#include <QWidget>

namespace quellora::app {

std::unique_ptr<OtherWindowList> makeOtherWindowList()
{
    if (auto x11 = platform::X11WindowList::forApplication())
        return x11;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        log::notice("on Wayland the compositor places the wake-up check panel: it keeps to the display's available "
                    "area, may not stay above other windows and may not come back where it was dragged");
    return std::make_unique<NoOtherWindowList>();
}

std::function<void(QWidget&)> everyDesktopKeeper()
{
    // Shared because std::function needs a copyable capture; copies of the returned function keep
    // the same helper alive.
    std::shared_ptr<platform::X11AllDesktops> x11 = platform::X11AllDesktops::forApplication();
    if (!x11)
        return {};
    return [x11](QWidget& window) { x11->showOnEveryDesktop(static_cast<quint32>(window.winId())); };
}

QString userDefaultsFile(const std::string& dataFolder)
{
    return QString::fromStdString(dataFolder) + QStringLiteral("/UserDefaults.ini");
}

} // namespace quellora::app
