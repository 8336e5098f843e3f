#include "platform/power/SysfsLidPresence.h"

#include <QDir>
#include <QFile>

namespace quellora::platform {

namespace {

QString firstLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Attribute files are one short line; never read more than that.
    return QString::fromLatin1(file.readLine(64)).trimmed();
}

bool hasAcpiLid(const QDir& root)
{
    const QDir lids(root.filePath(QStringLiteral("proc/acpi/button/lid")));
    return lids.exists() && !lids.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
}

bool hasBuiltInBattery(const QDir& root)
{
    const QDir supplies(root.filePath(QStringLiteral("sys/class/power_supply")));
    for (const QString& name : supplies.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        const QString folder = supplies.filePath(name);
        if (firstLine(folder + QStringLiteral("/type")) != QLatin1String("Battery"))
            continue;
        // A mouse's or headset's battery says "Device"; the computer's own
        // says "System" or nothing.
        if (firstLine(folder + QStringLiteral("/scope")) == QLatin1String("Device"))
            continue;
        return true;
    }
    return false;
}

} // namespace

SysfsLidPresence::SysfsLidPresence(const QString& root) : m_hasLid(probe(root)) {}

bool SysfsLidPresence::probe(const QString& root)
{
    const QDir base(root);
    return hasAcpiLid(base) || hasBuiltInBattery(base);
}

} // namespace quellora::platform
