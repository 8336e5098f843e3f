#pragma once

#include "platform/power/KeepAwakeScope.h"
#include "platform/power/RetryBackoff.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace quellora::platform {

// The desktop's own inhibit of suspend (and idle, when the scope says so):
// the XDG desktop portal's, or else the GNOME session manager's; with
// neither, nothing. Taken and released like the logind lock: at most one at a
// time, a refused request is asked again by itself after a growing wait, a
// desktop without either when one of them comes on the bus, and a release
// before the answer lets it go on arrival.
class DesktopInhibit final : public QObject {
    Q_OBJECT
public:
    DesktopInhibit(KeepAwakeScope scope, QString reason, QDBusConnection sessionBus, RetryDelays retryDelays = {},
                   QObject* parent = nullptr);
    ~DesktopInhibit() override;

    void take();
    void release();
    bool isHeld() const { return m_portalRequest.has_value() || m_gnomeCookie.has_value(); }
    bool isAsking() const { return m_awaited != 0; }
    // Neither the portal nor the GNOME session is on the bus: asked again
    // when one of them comes.
    bool awaitsService() const { return m_retry.awaitsService(); }

private:
    void ask();
    void failed();
    void absent();
    void askPortal(std::uint64_t request);
    void askGnome(std::uint64_t request);
    // Whether the answer to `request` is still wanted; when not, whatever it
    // granted is given back at once.
    bool wanted(std::uint64_t request) const { return request == m_awaited; }
    void logRefusal(const QDBusError& error);
    void closePortalRequest(const QDBusObjectPath& handle);
    void uninhibitGnome(uint cookie);

    QDBusConnection m_bus;
    uint m_flags;
    QString m_reason;
    bool m_wanted = false;
    std::optional<QDBusObjectPath> m_portalRequest;
    std::optional<uint> m_gnomeCookie;
    // The last ask found no portal on the bus at all.
    bool m_noPortal = false;
    std::uint64_t m_awaited = 0;
    std::uint64_t m_lastRequest = 0;
    RetryBackoff m_retry;
    // A refusal is told once until an inhibit is granted again.
    bool m_refusalLogged = false;
};

} // namespace quellora::platform
