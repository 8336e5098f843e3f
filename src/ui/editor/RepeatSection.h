#pragma once

#include <QWidget>

#include <vector>

namespace quellora::editor {
class AlarmEditorController;
}

namespace quellora::ui {

class SelectChip;
class WeekdayPicker;

// The "Repeat" card's content: the weekday picker and the four quick chips,
// both over the draft's repeat days.
class RepeatSection final : public QWidget {
    Q_OBJECT
public:
    explicit RepeatSection(editor::AlarmEditorController& editor, QWidget* parent = nullptr);
    void refresh();
    WeekdayPicker* days() const { return m_days; }
    const std::vector<SelectChip*>& chips() const { return m_chips; }

private:
    editor::AlarmEditorController& m_editor;
    WeekdayPicker* m_days;
    std::vector<SelectChip*> m_chips;
};

} // namespace quellora::ui
