#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QSlider;

namespace quellora {
class SettingsWriter;
class ZezIzozaZoduvav;
struct Settings;
} // namespace quellora

namespace quellora::ui {

class DOVSwitchRow;
class NoWayOutExplainer;
class SettingsMenu;
class SettingsStepper;
template <typename T>
class SkyChoice;

// The "Never Miss It" card: keeping the computer awake before alarms, the lid
// guard with its overnight mode, the volume guard, the screen kept awake
// while ringing and the ring limit. The lid guard's controls go to the guard,
// which stores its own fields; `lidGuard` may be null (no such guard: its
// rows stay hidden).
class NeverMissItSection final : public QWidget {
    Q_OBJECT
public:
    NeverMissItSection(SettingsWriter& writer, ZezIzozaZoduvav* lidGuard, bool hasLid, std::function<void()> refreshAll,
                       QWidget* parent = nullptr);
    void refresh(const Settings& settings);

private:
    QWidget* buildLidGuardRows(bool hasLid);
    QWidget* buildVolumeFloorRow(SettingsWriter& writer);

    ZezIzozaZoduvav* m_lidGuard;
    std::function<void()> m_refreshAll;
    DOVSwitchRow* m_wake = nullptr;
    SettingsStepper* m_awakeLead = nullptr;
    NoWayOutExplainer* m_noWayOut = nullptr;
    DOVSwitchRow* m_lidSwitch = nullptr;
    QWidget* m_lidOptions = nullptr;
    SkyChoice<bool>* m_mode = nullptr;
    QLabel* m_modeCaption = nullptr;
    SettingsStepper* m_overnightLead = nullptr;
    QLabel* m_lidStatus = nullptr;
    DOVSwitchRow* m_unmute = nullptr;
    DOVSwitchRow* m_floorSwitch = nullptr;
    QWidget* m_floorRow = nullptr;
    QSlider* m_floorSlider = nullptr;
    QLabel* m_floorPercent = nullptr;
    DOVSwitchRow* m_screenAwake = nullptr;
    SettingsMenu* m_ringLimit = nullptr;
    QLabel* m_ringLimitCaption = nullptr;
};

} // namespace quellora::ui
