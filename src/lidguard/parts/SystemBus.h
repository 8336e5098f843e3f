#pragma once

typedef struct sd_bus sd_bus;

namespace quellora::lidguard {

// The connection to the system bus, opened on first use and kept for the run.
class SystemBus {
public:
    // `fromEnvironment`: take the address from DBUS_SYSTEM_BUS_ADDRESS (the
    // test copy of the helper, which talks to a private bus); otherwise the
    // system's own socket, whatever the environment says.
    explicit SystemBus(bool fromEnvironment) : m_fromEnvironment(fromEnvironment) {}
    ~SystemBus();
    SystemBus(const SystemBus&) = delete;
    SystemBus& operator=(const SystemBus&) = delete;

    // Nothing when the bus cannot be reached; tried again on the next call.
    sd_bus* get();

private:
    bool m_fromEnvironment;
    sd_bus* m_bus = nullptr;
};

} // namespace quellora::lidguard
