/*
 * Lets a test switch the tray host on and off and have it announced by signal, as a desktop panel
 * would over D-Bus.
 */
#pragma once

#include <QObject>

#include <atomic>

namespace quellora::platform {

// A panel's StatusNotifierWatcher, with or without a host behind it.
class FakeTrayWatcher final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
public:
    bool hostRegistered() const { return m_host; }
    void setHost(bool host)
    {
        // Stored before the signal goes out, so a listener that reads the property in response
        // finds the new state.
        m_host = host;
        if (host)
            emit StatusNotifierHostRegistered();
        else
            emit StatusNotifierHostUnregistered();
    }

signals:
    void StatusNotifierHostRegistered();
    void StatusNotifierHostUnregistered();

private:
    std::atomic<bool> m_host = false;
};

} // namespace quellora::platform
