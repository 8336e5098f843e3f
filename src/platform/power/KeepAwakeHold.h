#pragma once

#include "platform/power/DesktopInhibit.h"
#include "platform/power/LogindInhibitLock.h"

#include <QDBusConnection>
#include <QString>

namespace quellora::platform {

// One named keep-awake hold: a logind lock, and the desktop's own inhibit
// where the desktop offers one, since a logind lock of the same user does not
// stop that user's desktop from suspending on idle.
class KeepAwakeHold {
public:
    KeepAwakeHold(KeepAwakeScope scope, const QString& reason, QDBusConnection systemBus, QDBusConnection sessionBus,
                  RetryDelays retryDelays = {});

    // Whether this take made a new hold (false: it was held already).
    bool take();
    void release();

    const LogindInhibitLock& logindLock() const { return m_logind; }
    const DesktopInhibit& desktopInhibit() const { return m_desktop; }

private:
    bool m_held = false;
    LogindInhibitLock m_logind;
    DesktopInhibit m_desktop;
};

} // namespace quellora::platform
