#pragma once

#include <QWidget>

#include <vector>

class QLabel;

namespace quellora::editor {
class AlarmEditorController;
}

namespace quellora::ui {

class DOVStepper;
class DOVSwitchRow;
class SelectChip;

// The "Wake Style" card's content: gentle wake with its lead, the two
// wake-up checks that exclude each other, and the prayer time with its
// lengths.
class WakeStyleSection final : public QWidget {
    Q_OBJECT
public:
    explicit WakeStyleSection(editor::AlarmEditorController& editor, QWidget* parent = nullptr);
    void refresh();

    DOVSwitchRow* gentle() const { return m_gentle; }
    DOVStepper* gentleLead() const { return m_gentleLead; }
    DOVSwitchRow* awakeCheck() const { return m_awake; }
    QLabel* awakeCaption() const { return m_awakeCaption; }
    DOVSwitchRow* hardcoreCheck() const { return m_hardcore; }
    QLabel* hardcoreCaption() const { return m_hardcoreCaption; }
    DOVSwitchRow* prayer() const { return m_prayer; }
    QWidget* prayerChoices() const { return m_prayerChoices; }
    const std::vector<SelectChip*>& prayerChips() const { return m_prayerChips; }

private:
    editor::AlarmEditorController& m_editor;
    DOVSwitchRow* m_gentle;
    DOVStepper* m_gentleLead;
    DOVSwitchRow* m_awake;
    QLabel* m_awakeCaption;
    DOVSwitchRow* m_hardcore;
    QLabel* m_hardcoreCaption;
    DOVSwitchRow* m_prayer;
    QWidget* m_prayerChoices;
    std::vector<SelectChip*> m_prayerChips;
};

// The "Snooze" card's content: whether snoozing is allowed, for how long and
// how often.
class SnoozeSection final : public QWidget {
    Q_OBJECT
public:
    explicit SnoozeSection(editor::AlarmEditorController& editor, QWidget* parent = nullptr);
    void refresh();

    DOVSwitchRow* allow() const { return m_allow; }
    DOVStepper* minutes() const { return m_minutes; }
    DOVStepper* limit() const { return m_limit; }

private:
    editor::AlarmEditorController& m_editor;
    DOVSwitchRow* m_allow;
    DOVStepper* m_minutes;
    DOVStepper* m_limit;
};

} // namespace quellora::ui
