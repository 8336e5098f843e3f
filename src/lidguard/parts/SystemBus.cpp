/*
 * Keeps one system bus connection and replaces it when it is no longer open. A broken connection
 * is noticed only when get() is called, so callers should ask for it before each use and not keep
 * the pointer, which SystemBus owns.
 */
#include "SystemBus.h"

#include <systemd/sd-bus.h>

#include <cstdint>

namespace quellora::lidguard {

namespace {

// A reading that takes longer than this would hold up the 0.75 s loop.
constexpr std::uint64_t callTimeoutUsec = 2'000'000;

sd_bus* openFixedSystemBus()
{
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0)
        return nullptr;
    // The address and the client role have to be set before the connection starts.
    if (sd_bus_set_address(bus, "unix:path=/run/dbus/system_bus_socket") < 0 || sd_bus_set_bus_client(bus, 1) < 0
        || sd_bus_start(bus) < 0) {
        sd_bus_unref(bus);
        return nullptr;
    }
    return bus;
}

} // namespace

SystemBus::~SystemBus()
{
    if (m_bus)
        sd_bus_flush_close_unref(m_bus);
}

sd_bus* SystemBus::get()
{
    if (m_bus && sd_bus_is_open(m_bus) > 0)
        return m_bus;
    if (m_bus)
        m_bus = sd_bus_flush_close_unref(m_bus);
    if (m_fromEnvironment) {
        if (sd_bus_open_system(&m_bus) < 0)
            m_bus = nullptr;
    } else {
        m_bus = openFixedSystemBus();
    }
    if (m_bus)
        sd_bus_set_method_call_timeout(m_bus, callTimeoutUsec);
    return m_bus;
}

} // namespace quellora::lidguard
