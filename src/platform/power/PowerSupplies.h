#pragma once

#include "core/ports/LidPresence.h"
#include "core/ports/PowerSource.h"

#include <QString>

#include <optional>

namespace quellora::platform {

// The kernel's view of how the computer is powered and whether it is a
// notebook: the supplies under sys/class/power_supply and the ACPI lid button
// under proc/acpi/button/lid. `root` is "/" but for tests. Anything unreadable
// counts as absent, so as plugged in and as no lid. Main thread only.
class PowerSupplies final : public PowerSource, public LidPresence {
public:
    explicit PowerSupplies(QString root = QStringLiteral("/"));

    // On the computer's own battery: one is there and no mains or USB supply
    // is online. Read afresh on every call.
    bool isOnBattery() const override;
    // A notebook: the ACPI lid button is listed, or the computer has a battery
    // of its own. Looked up once, on first use.
    bool hasLid() const override;

private:
    QString m_root;
    mutable std::optional<bool> m_hasLid;
};

} // namespace quellora::platform
