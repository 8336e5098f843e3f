/*
 * Edits the draft's hour, minute and label. User changes go to the draft through the controller's
 * edit(), and refresh() carries draft changes back, touching a control only when it shows
 * something different. The constructor fills the controls from the draft itself, so no first
 * refresh is needed.
 */
#include "ui/editor/TimeSection.h"

#include "core/editor/AlarmEditorController.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/editor/WheelTimePicker.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace quellora::ui {

TimeSection::TimeSection(editor::AlarmEditorController& editor, bool use24Hour, const Clock& clock,
                         TimerService& timers, std::function<void()> tick, QWidget* parent)
    : QWidget(parent), m_editor(editor)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    const Alarm& draft = editor.draft();
    m_picker = new WheelTimePicker(draft.hour, draft.minute, use24Hour, clock, timers, std::move(tick), this);
    column->addWidget(m_picker);
    connect(m_picker, &WheelTimePicker::timeChanged, this, [this](std::int64_t hour, std::int64_t minute) {
        // Hour and minute are written in one edit, so the draft doesn't pass through a mixed time
        // such as 7:00 on the way from 7:59 to 8:00.
        m_editor.edit([&](Alarm& alarm) {
            alarm.hour = hour;
            alarm.minute = minute;
        });
    });

    m_label = new QLineEdit(this);
    m_label->setObjectName(QStringLiteral("alarmLabel"));
    m_label->setPlaceholderText(QStringLiteral("Label (e.g. Gym, Work)"));
    m_label->setText(QString::fromStdString(draft.label));
    m_label->setFont(uiFont(13));
    m_label->setStyleSheet(QStringLiteral(
        "QLineEdit { background: rgba(255,255,255,18); color: rgba(255,255,255,245);"
        " border: 1px solid rgba(255,255,255,40); border-radius: 7px; padding: 5px 8px; }"));
    column->addWidget(m_label);
    // textEdited fires for typing but not for setText(), so refresh() can fill the field without
    // causing an edit.
    connect(m_label, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_editor.edit([&](Alarm& alarm) { alarm.label = text.toStdString(); });
    });
}

void TimeSection::refresh(bool use24Hour)
{
    const Alarm& draft = m_editor.draft();
    m_picker->set24Hour(use24Hour);
    if (m_picker->hour() != draft.hour || m_picker->minute() != draft.minute)
        m_picker->setTime(draft.hour, draft.minute);
    const QString label = QString::fromStdString(draft.label);
    // Setting the text moves the cursor to the end, so an equal text is skipped to let the user
    // type in the middle of a label.
    if (m_label->text() != label)
        m_label->setText(label);
}

} // namespace quellora::ui
