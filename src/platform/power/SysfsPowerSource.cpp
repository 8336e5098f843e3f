/*
 * Reads the type, scope and online files of each supply folder and derives from them whether the
 * computer runs on battery and whether it counts as a portable. The first question reads the files
 * afresh on every call, while the second keeps its first answer for the life of the object.
 */
#include "platform/power/SysfsPowerSource.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace quellora::platform {

namespace {

QString readValue(const QString& supply, const char* name)
{
    QFile file(supply + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(64)).trimmed();
}

// A battery that powers the computer, not a mouse's or a keyboard's.
bool isSystemBattery(const QString& supply)
{
    return readValue(supply, "type") == QLatin1String("Battery") && readValue(supply, "scope") != QLatin1String("Device");
}

bool isOnlineSupply(const QString& supply)
{
    const QString type = readValue(supply, "type");
    return type != QLatin1String("Battery") && readValue(supply, "online") == QLatin1String("1");
}

QStringList supplies(const std::string& folder)
{
    QDir dir(QString::fromStdString(folder));
    QStringList paths;
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

} // namespace

SysfsPowerSource::SysfsPowerSource(std::string folder) : m_folder(std::move(folder)) {}

bool SysfsPowerSource::isOnBattery() const
{
    bool battery = false;
    for (const QString& supply : supplies(m_folder)) {
        // One online supply settles the answer: a battery found earlier has set the flag, yet a
        // later mains supply with online 1 still returns false.
        if (isOnlineSupply(supply))
            return false;
        battery = battery || isSystemBattery(supply);
    }
    return battery;
}

bool SysfsPowerSource::hasLid() const
{
    if (!m_hasLid) {
        const QStringList all = supplies(m_folder);
        // No lid is looked up here: a system battery is taken as the sign of one.
        m_hasLid = std::any_of(all.begin(), all.end(), isSystemBattery);
    }
    return *m_hasLid;
}

} // namespace quellora::platform
