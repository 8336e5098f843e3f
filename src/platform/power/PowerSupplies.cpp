#include "platform/power/PowerSupplies.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace quellora::platform {

namespace {

QString attribute(const QString& supply, const char* name)
{
    QFile file(supply + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Attribute files are one short line; never read more than that.
    return QString::fromLatin1(file.readLine(64)).trimmed();
}

bool isBattery(const QString& supply) { return attribute(supply, "type") == QLatin1String("Battery"); }

// The batteries of mice and headsets say "Device"; the computer's own says
// "System" or nothing.
bool isInternalBattery(const QString& supply)
{
    return isBattery(supply) && attribute(supply, "scope") != QLatin1String("Device");
}

bool isOnlineSupply(const QString& supply)
{
    return !isBattery(supply) && attribute(supply, "online") == QLatin1String("1");
}

// The entries are symbolic links into the device tree; QDir::System keeps
// those whose target it cannot follow.
QStringList suppliesUnder(const QString& root)
{
    const QDir folder(QDir(root).filePath(QStringLiteral("sys/class/power_supply")));
    QStringList paths;
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name))
        paths << folder.filePath(name);
    return paths;
}

bool hasAcpiLid(const QString& root)
{
    const QDir lids(QDir(root).filePath(QStringLiteral("proc/acpi/button/lid")));
    return lids.exists() && !lids.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).isEmpty();
}

} // namespace

PowerSupplies::PowerSupplies(QString root) : m_root(std::move(root)) {}

bool PowerSupplies::isOnBattery() const
{
    bool battery = false;
    for (const QString& supply : suppliesUnder(m_root)) {
        if (isOnlineSupply(supply))
            return false;
        battery = battery || isInternalBattery(supply);
    }
    return battery;
}

bool PowerSupplies::hasLid() const
{
    if (!m_hasLid) {
        const QStringList supplies = suppliesUnder(m_root);
        m_hasLid = hasAcpiLid(m_root) || std::any_of(supplies.begin(), supplies.end(), isInternalBattery);
    }
    return *m_hasLid;
}

} // namespace quellora::platform
