/*
 * Edits the draft's repeat days in two ways, with a weekday picker and with quick chips, and
 * either one replaces the whole set through the editor controller. Neither control updates the
 * other directly. refresh() copies the draft into both, so it has to run after the draft changes
 * for them to agree.
 */
#include "ui/editor/RepeatSection.h"

#include "core/editor/AlarmEditorController.h"
#include "ui/design/SelectChip.h"
#include "ui/design/WeekdayPicker.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quellora::ui {

RepeatSection::RepeatSection(editor::AlarmEditorController& editor, QWidget* parent)
    : QWidget(parent), m_editor(editor)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_days = new WeekdayPicker(editor.draft().repeatDays, 34, this);
    column->addWidget(m_days, 0, Qt::AlignLeft);
    connect(m_days, &WeekdayPicker::selectionChanged, this, [this](const WeekdaySet& days) {
        m_editor.edit([&](Alarm& alarm) { alarm.repeatDays = days; });
    });

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const auto& quick : editor::quickRepeats()) {
        auto* chip = new SelectChip(QString::fromUtf8(quick.title.data(), static_cast<int>(quick.title.size())), {},
                                    false, [this, days = quick.days] {
                                        // The set is captured by value because the chip calls this
                                        // long after the loop has ended.
                                        m_editor.edit([&](Alarm& alarm) { alarm.repeatDays = days; });
                                    },
                                    this);
        m_chips.push_back(chip);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);
    refresh();
}

void RepeatSection::refresh()
{
    const Alarm& draft = m_editor.draft();
    if (m_days->selection() != draft.repeatDays)
        m_days->setSelection(draft.repeatDays);
    const auto& quick = editor::quickRepeats();
    // The chips were added in the order of quickRepeats(), so index i means the same entry in
    // both.
    for (std::size_t i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setSelected(editor::isQuickRepeatSelected(draft, quick[i]));
}

} // namespace quellora::ui
