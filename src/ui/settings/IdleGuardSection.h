#pragma once

#include "core/ports/Clock.h"
#include "core/ports/TimerService.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QLabel;

namespace quellora {
class AppState;
class IdleGuardManager;
class SettingsWriter;
} // namespace quellora

namespace quellora::ui {

class DOVSwitchRow;
class IdleGuardExplainer;
class SelectChip;
class SettingsMenu;
class SettingsStepper;
class WheelTimePicker;
class WeekdayPicker;

// The dot of the Idle Guard's status line.
class StatusDot final : public QWidget {
    Q_OBJECT
public:
    explicit StatusDot(QWidget* parent = nullptr);
    void setAlert(bool alert);
    bool isAlert() const { return m_alert; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_alert = false;
};

// The "Idle Guard" card: off, the switch and the explainer; on, the switch
// and the alarm, threshold, window and days, ring limit, keep-awake and
// status blocks. Every change stores the whole configuration. `idleGuard`
// may be null (no status line text then).
class IdleGuardSection final : public QWidget {
    Q_OBJECT
public:
    // `clock` and `timers`: what the time wheels turn on.
    IdleGuardSection(AppState& state, SettingsWriter& writer, IdleGuardManager* idleGuard, const Clock& clock,
                     TimerService& timers, QWidget* parent = nullptr);
    void refresh();

private:
    QWidget* buildAlarmChoice(SettingsWriter& writer);
    QWidget* buildThreshold(SettingsWriter& writer);
    QWidget* buildWindow(SettingsWriter& writer, const Clock& clock, TimerService& timers);
    QWidget* buildRingLimit(SettingsWriter& writer);
    QWidget* buildStatus();
    void showExplainer(std::int64_t minutes);

    AppState& m_state;
    IdleGuardManager* m_idleGuard;
    DOVSwitchRow* m_switch = nullptr;
    QWidget* m_explainerSlot = nullptr;
    IdleGuardExplainer* m_explainer = nullptr;
    std::int64_t m_explainerMinutes = -1;
    QWidget* m_blocks = nullptr;
    QLabel* m_noAlarms = nullptr;
    SettingsMenu* m_alarmMenu = nullptr;
    SettingsStepper* m_threshold = nullptr;
    std::vector<SelectChip*> m_thresholdChips;
    WheelTimePicker* m_start = nullptr;
    WheelTimePicker* m_end = nullptr;
    WeekdayPicker* m_days = nullptr;
    std::vector<SelectChip*> m_dayChips;
    SettingsMenu* m_ringLimit = nullptr;
    DOVSwitchRow* m_keepAwake = nullptr;
    StatusDot* m_dot = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace quellora::ui
