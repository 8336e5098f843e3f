#include "ui/ringing/HardcorePositionMemory.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace quellora::ui {

HardcorePositionMemory::HardcorePositionMemory(QString filePath) : m_filePath(std::move(filePath)) {}

std::optional<HardcorePlacement::Fractions> HardcorePositionMemory::read() const
{
    const QSettings settings(m_filePath, QSettings::IniFormat);
    const QVariant value = settings.value(QLatin1String(key));
    // The settings file has no types: a list is stored as texts, and a list
    // of one reads back as a single text, which is no position either.
    if (value.typeId() != QMetaType::QStringList && value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    std::vector<std::optional<double>> numbers;
    for (const QVariant& item : value.toList()) {
        bool ok = false;
        const double number = item.toString().toDouble(&ok);
        numbers.push_back(ok ? std::optional<double>(number) : std::nullopt);
    }
    return HardcorePlacement::remembered(numbers);
}

void HardcorePositionMemory::write(HardcorePlacement::Fractions fractions)
{
    QSettings settings(m_filePath, QSettings::IniFormat);
    settings.setValue(QLatin1String(key), QStringList{QString::number(fractions.fx, 'g', 17),
                                                      QString::number(fractions.fy, 'g', 17)});
}

} // namespace quellora::ui
