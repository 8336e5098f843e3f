/*
 * Connects switch rows to the settings in both directions. A toggle goes straight to the
 * SettingsWriter, and refresh() brings the rows in line with a Settings value passed in; the
 * sections keep no copy of the settings themselves. The handlers hold the writer by reference, so
 * it must outlive both sections.
 */
#include "ui/settings/GeneralSection.h"

#include "core/settings/SettingsRows.h"
#include "core/settings/SettingsWriter.h"
#include "ui/settings/SettingsControls.h"

#include <QVBoxLayout>

namespace quellora::ui {

namespace {

// Returns the row it was given, so a switch can be created, named and stored in one expression.
DOVSwitchRow* named(DOVSwitchRow* row, const char* name)
{
    row->setObjectName(QString::fromLatin1(name));
    return row;
}

} // namespace

GeneralSection::GeneralSection(SettingsWriter& writer, QWidget* parent) : QWidget(parent)
{
    auto* layout = settingsColumn(this);
    m_launchAtLogin =
        named(settingsSwitch(QStringLiteral("Open at login"), [&writer](bool on) { writer.setLaunchAtLogin(on); }),
              "launchAtLogin");
    // This row names its field through a member pointer and shares the scheduling setter with the
    // sunrise and weather rows; the other rows in this section each have a setter of their own.
    m_clock = named(settingsSwitch(QStringLiteral("24-hour clock"),
                                   [&writer](bool on) { writer.setSchedulingSwitch(&Settings::use24HourClock, on); }),
                    "use24HourClock");
    // The object name and the setter say dock while the label says taskbar; code that finds the
    // row by object name does not depend on the label.
    m_taskbar =
        named(settingsSwitch(QStringLiteral("Show in taskbar"), [&writer](bool on) { writer.setShowInDock(on); }),
              "showInDock");
    m_nextAlarm = named(settingsSwitch(QStringLiteral("Next alarm in the menu bar"),
                                       [&writer](bool on) { writer.setShowNextAlarmInMenuBar(on); }),
                        "showNextAlarmInMenuBar");
    m_sounds = named(settingsSwitch(QStringLiteral("Sounds"), [&writer](bool on) { writer.setSoundEffects(on); }),
                     "soundEffects");
    m_voice =
        named(settingsSwitch(QStringLiteral("Companion's voice"), [&writer](bool on) { writer.setCompanionVoice(on); }),
              "companionVoice");
    // The order of this list is the order of the rows in the column.
    for (auto* row : {m_launchAtLogin, m_clock, m_taskbar, m_nextAlarm, m_sounds, m_voice})
        layout->addWidget(row);
}

void GeneralSection::refresh(const Settings& settings)
{
    // The values come from generalRows() rather than straight from the settings, because it also
    // works out whether the voice row can be used.
    const auto rows = generalRows(settings);
    m_launchAtLogin->setOn(rows.launchAtLogin);
    m_clock->setOn(rows.use24HourClock);
    m_taskbar->setOn(rows.showInDock);
    m_nextAlarm->setOn(rows.showNextAlarmInMenuBar);
    m_sounds->setOn(rows.soundEffects);
    m_voice->setOn(rows.companionVoice);
    // Enabled and on are set separately, so a disabled voice row still shows its own on or off
    // value.
    m_voice->setEnabled(rows.companionVoiceEnabled);
}

SunriseWeatherSection::SunriseWeatherSection(SettingsWriter& writer, QWidget* parent) : QWidget(parent)
{
    auto* layout = settingsColumn(this);
    // Makes one toggle handler per field. The field pointer is captured by value because the
    // parameter is gone once this call returns, while the handler runs much later; the writer is
    // still the caller's object, not a copy.
    auto scheduling = [&writer](bool Settings::*field) {
        return [&writer, field](bool on) { writer.setSchedulingSwitch(field, on); };
    };
    m_sunrise =
        named(settingsSwitch(QStringLiteral("Sunrise during gentle wake"), scheduling(&Settings::sunriseEnabled)),
              "sunriseEnabled");
    m_weather = named(
        settingsSwitch(QStringLiteral("Weather on the home and wake-up screens"), scheduling(&Settings::showWeather)),
        "showWeather");
    m_fahrenheit =
        named(settingsSwitch(QStringLiteral("Fahrenheit"), scheduling(&Settings::useFahrenheit)), "useFahrenheit");
    layout->addWidget(m_sunrise);
    // Sets the sunrise switch apart from the two weather rows.
    layout->addWidget(settingsDivider());
    layout->addWidget(m_weather);
    layout->addWidget(m_fahrenheit);
}

void SunriseWeatherSection::refresh(const Settings& settings)
{
    // These three map directly to their fields, and refreshing never changes whether a row is
    // enabled: Fahrenheit is left as it is even when the weather is off.
    m_sunrise->setOn(settings.sunriseEnabled);
    m_weather->setOn(settings.showWeather);
    m_fahrenheit->setOn(settings.useFahrenheit);
}

} // namespace quellora::ui
