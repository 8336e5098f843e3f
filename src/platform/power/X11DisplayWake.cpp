#include "platform/power/X11DisplayWake.h"

#include "platform/util/X11Connection.h"

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

namespace quellora::platform {

namespace {

// Xlib's default handler ends the process on any protocol error; a monitor
// that turns its power saving off between the question and the order must
// not take the program with it.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

bool wakeX11Display(const QString& displayName)
{
    const X11Display connection = openX11Display(displayName);
    if (!connection)
        return false;
    Display* display = connection.get();
    const auto previousHandler = XSetErrorHandler(ignoreXError);
    XForceScreenSaver(display, ScreenSaverReset);
    int eventBase = 0;
    int errorBase = 0;
    // Asked first: the other DPMS calls print a warning on a server without it.
    if (DPMSQueryExtension(display, &eventBase, &errorBase) && DPMSCapable(display)) {
        CARD16 level = DPMSModeOn;
        BOOL enabled = False;
        if (DPMSInfo(display, &level, &enabled) && enabled && level != DPMSModeOn)
            DPMSForceLevel(display, DPMSModeOn);
    }
    XSync(display, False);
    XSetErrorHandler(previousHandler);
    return true;
}

} // namespace quellora::platform
