/*
 * Walks the folders of a power supply directory and stops at the first one whose type file reads
 * Battery and whose scope file does not read Device.
 */
#include "platform/power/InternalBattery.h"

#include <QDir>
#include <QFile>

namespace quellora::platform {

namespace {

QString firstLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readLine(256)).trimmed();
}

} // namespace

bool hasInternalBattery(const std::string& powerSupplyFolder)
{
    const QDir folder(QString::fromStdString(powerSupplyFolder));
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString supply = folder.filePath(name);
        if (firstLine(supply + QStringLiteral("/type")) != QLatin1String("Battery"))
            continue;
        // A missing scope file reads as an empty string, which differs from Device, so such a
        // battery still counts.
        if (firstLine(supply + QStringLiteral("/scope")) == QLatin1String("Device"))
            continue;
        return true;
    }
    return false;
}

} // namespace quellora::platform
