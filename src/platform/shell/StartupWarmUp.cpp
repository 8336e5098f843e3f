#include "platform/shell/StartupWarmUp.h"

#include <date/tz.h>
#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QStringList>

#include <exception>

namespace quellora::platform {

StartupWarmUp::StartupWarmUp()
    : m_zones([] {
        // A function-local static: a first use elsewhere waits for this load.
        try {
            date::get_tzdb();
        } catch (const std::exception&) {
            // No database here: the calendar reports it on its own first use.
        }
    })
    , m_fontconfig([this] {
        FcInit();
        m_fontconfigLoaded.count_down();
    })
{
}

StartupWarmUp::~StartupWarmUp() = default;

std::jthread StartupWarmUp::loadFonts()
{
    return std::jthread([this] {
        // Qt loads its list under a lock of its own, so the window's first
        // text waits for this load rather than starting another. It starts
        // only once fontconfig's own load is done: a second FcInit beside
        // one under way parses every file again.
        m_fontconfigLoaded.wait();
        QFontDatabase::families();
    });
}

} // namespace quellora::platform
