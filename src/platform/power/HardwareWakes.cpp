/*
 * Arranges for the machine to wake at a given moment, first through KDE's power daemon with a
 * blocking call, then, if that does not work, with a kernel alarm timer. A success leaves a cookie
 * or an open timer descriptor behind, and these lists are what cancelAll() works from. Calls add
 * up: scheduling a second moment does not replace the first.
 */
#include "platform/power/HardwareWakes.h"

#include "core/util/Log.h"

#include <QDBusMessage>
#include <QDBusObjectPath>

#include <algorithm>
#include <cerrno>
#include <string>

#include <sys/timerfd.h>
#include <unistd.h>

namespace quellora::platform {

namespace {

const QString powerDevilService = QStringLiteral("org.kde.Solid.PowerManagement");
const QString powerDevilPath = QStringLiteral("/org/kde/Solid/PowerManagement");
// The daemon answers at once; a hung one must not hold the main thread long.
constexpr int powerDevilTimeoutMs = 2000;

} // namespace

HardwareWakes::HardwareWakes(QDBusConnection sessionBus) : m_bus(std::move(sessionBus)) {}

// Closing a timer's only descriptor disarms it. The daemon is sent nothing here; its wakes are
// cleared by cancelAll().
HardwareWakes::~HardwareWakes()
{
    for (const int timer : m_alarmTimers)
        ::close(timer);
}

bool HardwareWakes::schedule(TimePoint moment)
{
    if (scheduleWithPowerDevil(moment))
        return true;
    const int refusal = scheduleAlarmTimer(moment);
    if (refusal == 0)
        return true;
    log::notice("hardware wake scheduling denied (" + std::to_string(refusal) + "); relying on keep-awake.");
    return false;
}

void HardwareWakes::cancelAll()
{
    for (const uint cookie : m_powerDevilCookies) {
        auto call = QDBusMessage::createMethodCall(powerDevilService, powerDevilPath, powerDevilService,
                                                   QStringLiteral("clearWakeup"));
        // Qt derives the D-Bus argument type from the C++ type, so this cast makes the cookie go
        // out as a signed integer although it is stored unsigned.
        call << int(cookie);
        m_bus.send(call);
    }
    m_powerDevilCookies.clear();
    for (const int timer : m_alarmTimers)
        ::close(timer);
    m_alarmTimers.clear();
}

bool HardwareWakes::scheduleWithPowerDevil(TimePoint moment)
{
    if (!m_bus.isConnected())
        return false;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(moment.time_since_epoch()).count();
    // The value is sent unsigned below, where a negative one would turn into a huge number.
    // Fractions are dropped: 1.9 seconds after the epoch becomes 1.
    if (seconds <= 0)
        return false;
    auto call = QDBusMessage::createMethodCall(powerDevilService, powerDevilPath, powerDevilService,
                                               QStringLiteral("scheduleWakeup"));
    // The daemon calls back on this name and path when the wake happens; the
    // program needs no callback, the wake itself is what counts.
    call << m_bus.baseService() << QVariant::fromValue(QDBusObjectPath(QStringLiteral("/Quellora/HardwareWake")))
         << quint64(seconds);
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, powerDevilTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        // A missing daemon is normal outside KDE and passes silently to the alarm timer; other
        // errors are logged first.
        if (reply.errorName() != QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"))
            log::failure("scheduling a wake with the power daemon", reply.errorMessage().toStdString());
        return false;
    }
    m_powerDevilCookies.push_back(reply.arguments().constFirst().toUInt());
    return true;
}

int HardwareWakes::scheduleAlarmTimer(TimePoint moment)
{
    closeExpiredAlarmTimers();
    // This clock can wake a suspended machine, but needs the CAP_WAKE_ALARM capability; without it
    // the kernel refuses, and the errno goes back to schedule() for its notice.
    const int timer = ::timerfd_create(CLOCK_REALTIME_ALARM, TFD_CLOEXEC | TFD_NONBLOCK);
    if (timer < 0)
        return errno;
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(moment.time_since_epoch());
    itimerspec when{};
    // An all-zero time would disarm the timer rather than fire it at once.
    const auto nanoseconds = std::max<std::int64_t>(sinceEpoch.count(), 1);
    // 1'500'000'000 ns becomes 1 s and 500'000'000 ns. As the total is at least 1, the remainder
    // stays within the range the kernel accepts.
    when.it_value.tv_sec = static_cast<time_t>(nanoseconds / 1'000'000'000);
    when.it_value.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
    if (::timerfd_settime(timer, TFD_TIMER_ABSTIME, &when, nullptr) != 0) {
        // Saved before close(), which may overwrite errno.
        const int refusal = errno;
        ::close(timer);
        return refusal;
    }
    m_alarmTimers.push_back(timer);
    return 0;
}

void HardwareWakes::closeExpiredAlarmTimers()
{
    std::erase_if(m_alarmTimers, [](int timer) {
        itimerspec left{};
        // These timers fire once, so a remaining time of zero means the moment has passed. A
        // descriptor that cannot be queried is dropped as well.
        if (::timerfd_gettime(timer, &left) == 0 && (left.it_value.tv_sec != 0 || left.it_value.tv_nsec != 0))
            return false;
        ::close(timer);
        return true;
    });
}

} // namespace quellora::platform
