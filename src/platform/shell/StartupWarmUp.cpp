#include "platform/shell/StartupWarmUp.h"

#include <date/tz.h>
#include <fontconfig/fontconfig.h>

#include <exception>

namespace quellora::platform {

StartupWarmUp::StartupWarmUp()
    : m_thread([] {
        // Both load once per process and are safe to start from any thread:
        // the database is a function-local static, and a second loader of
        // the font configuration keeps whichever finished first.
        try {
            date::get_tzdb();
        } catch (const std::exception&) {
            // No database here: the calendar reports it on its own first use.
        }
        FcInit();
    })
{
}

StartupWarmUp::~StartupWarmUp() = default;

} // namespace quellora::platform
