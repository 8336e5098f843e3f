#pragma once

#include "core/ports/Clock.h"
#include "core/ports/TimerService.h"

#include <QWidget>

class QLineEdit;

namespace quellora::editor {
class AlarmEditorController;
}

namespace quellora::ui {

class WheelTimePicker;

// The "Time" card's content: the wheel time picker over the draft's hour and
// minute, and the label field.
class TimeSection final : public QWidget {
    Q_OBJECT
public:
    TimeSection(editor::AlarmEditorController& editor, bool use24Hour, const Clock& clock, TimerService& timers,
                std::function<void()> tick, QWidget* parent = nullptr);
    void refresh(bool use24Hour);
    WheelTimePicker* picker() const { return m_picker; }
    QLineEdit* labelField() const { return m_label; }

private:
    editor::AlarmEditorController& m_editor;
    WheelTimePicker* m_picker;
    QLineEdit* m_label;
};

} // namespace quellora::ui
