#pragma once

#include <QWidget>

namespace quellora {
class SettingsWriter;
struct Settings;
} // namespace quellora

namespace quellora::ui {

class DOVSwitchRow;

// The "General" card's six switches.
class GeneralSection final : public QWidget {
    Q_OBJECT
public:
    explicit GeneralSection(SettingsWriter& writer, QWidget* parent = nullptr);
    void refresh(const Settings& settings);

private:
    DOVSwitchRow* m_launchAtLogin;
    DOVSwitchRow* m_clock;
    DOVSwitchRow* m_taskbar;
    DOVSwitchRow* m_nextAlarm;
    DOVSwitchRow* m_sounds;
    DOVSwitchRow* m_voice;
};

// The "Sunrise & Weather" card: three switches, all scheduling writes.
class SunriseWeatherSection final : public QWidget {
    Q_OBJECT
public:
    explicit SunriseWeatherSection(SettingsWriter& writer, QWidget* parent = nullptr);
    void refresh(const Settings& settings);

private:
    DOVSwitchRow* m_sunrise;
    DOVSwitchRow* m_weather;
    DOVSwitchRow* m_fahrenheit;
};

} // namespace quellora::ui
