/*
 * Builds two groups of alarm rules, the wake-up style and the snooze settings, with the same
 * pattern for both. Each switch is bound to a reader and a writer of the draft, and steppers and
 * chips write their numbers through the controller's edit(). refresh() reads the draft back into
 * the controls and shows a rule's details only while that rule is on. Both constructors end with
 * refresh(), so the first display follows the same path as later ones.
 */
#include "ui/editor/WakeStyleSection.h"

#include "core/editor/AlarmEditorController.h"
#include "ui/design/Dov.h"
#include "ui/design/SelectChip.h"
#include "ui/design/Stepper.h"
#include "ui/design/SwitchRow.h"
#include "ui/editor/EditorControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <functional>

namespace quellora::ui {

namespace {

// Gives the explanatory lines one shared look: 11 points in the secondary text colour.
QLabel* caption(const QString& text, QWidget* parent)
{
    return editorText(text, 11, QFont::Normal, DOV::C::fg2, parent);
}

// Connects a switch to a draft rule; a change the owner makes quietly is not echoed.
void bindSwitch(DOVSwitchRow* row, editor::AlarmEditorController& editor, bool (*read)(const Alarm&),
                void (*write)(Alarm&, bool))
{
    // If the user turns a switch on while the draft says off, the values differ and the edit is
    // made. When refresh() turns it on, the draft already says on and nothing is written. The
    // editor is held by reference and must outlive the row. Using the row as context drops the
    // connection when the row is destroyed.
    QObject::connect(row, &DOVSwitchRow::toggled, row, [&editor, read, write](bool on) {
        if (on != read(editor.draft()))
            editor.edit([&](Alarm& alarm) { write(alarm, on); });
    });
}

// A stepper of one unit over `range` with the cards' 13-point title.
DOVStepper* stepper(ValueRange range, std::function<void(std::int64_t)> changed)
{
    // No parent is passed here. The stepper gets one when the caller adds it to the section's
    // layout.
    return new DOVStepper(range.lowest, range.highest, 1, 13, std::move(changed));
}

// Sets the switch only when it differs from the draft, so a refresh leaves a matching row
// untouched.
void showOn(DOVSwitchRow* row, bool on)
{
    if (row->isOn() != on)
        row->setOn(on);
}

} // namespace

WakeStyleSection::WakeStyleSection(editor::AlarmEditorController& editor, QWidget* parent)
    : QWidget(parent), m_editor(editor)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    const Alarm& draft = editor.draft();

    m_gentle = new DOVSwitchRow(symbolTitle(QStringLiteral("sunrise.fill"), QStringLiteral("Gentle wake"), this),
                                QStringLiteral("Gentle wake"), draft.gentleWake, DOVSwitchStyle{}, this);
    // A lambda without captures converts to the plain function pointer that bindSwitch() takes.
    // The rules below that have named helper functions pass those directly.
    bindSwitch(m_gentle, editor, [](const Alarm& a) { return a.gentleWake; },
               [](Alarm& a, bool on) { a.gentleWake = on; });
    column->addWidget(m_gentle);
    m_gentleLead = stepper(Alarm::gentleWakeLeadMinutesRange, [this](std::int64_t minutes) {
        m_editor.edit([&](Alarm& alarm) { alarm.gentleWakeLeadMinutes = minutes; });
    });
    column->addWidget(m_gentleLead);
    column->addWidget(editorDivider(this));

    m_awake = new DOVSwitchRow(symbolTitle(QStringLiteral("eye.fill"), QStringLiteral("Wake-up check"), this),
                               QStringLiteral("Wake-up check"), editor::awakeCheckOn(draft), DOVSwitchStyle{}, this);
    // The same reader serves the binding and refresh(), so the switch and the test against echoes
    // can't disagree about what counts as on.
    bindSwitch(m_awake, editor, &editor::awakeCheckOn, &editor::setAwakeCheck);
    column->addWidget(m_awake);
    m_awakeCaption = caption(QStringLiteral("Asks again 5 minutes later. No answer, it rings."), this);
    column->addWidget(m_awakeCaption);
    column->addWidget(editorDivider(this));

    m_hardcore = new DOVSwitchRow(
        symbolTitle(QStringLiteral("eye.fill"), QStringLiteral("Hardcore wake-up check"), this),
        QStringLiteral("Hardcore wake-up check"), editor::hardcoreCheckOn(draft), DOVSwitchStyle{}, this);
    bindSwitch(m_hardcore, editor, &editor::hardcoreCheckOn, &editor::setHardcoreCheck);
    column->addWidget(m_hardcore);
    m_hardcoreCaption = caption(QStringLiteral("5 active minutes. Idle for 1, and it rings again."), this);
    column->addWidget(m_hardcoreCaption);
    column->addWidget(editorDivider(this));

    m_prayer = new DOVSwitchRow(symbolTitle(QStringLiteral("sparkle"), QStringLiteral("Prayer time"), this),
                                QStringLiteral("Prayer time"), editor::prayerOn(draft), DOVSwitchStyle{}, this);
    bindSwitch(m_prayer, editor, &editor::prayerOn, &editor::setPrayer);
    column->addWidget(m_prayer);
    // The chips and their caption share one container, so a single setVisible() in refresh() hides
    // both and closes the gap.
    m_prayerChoices = new QWidget(this);
    auto* choices = new QVBoxLayout(m_prayerChoices);
    choices->setContentsMargins(0, 0, 0, 0);
    choices->setSpacing(8);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    // Chips are kept in the order of prayerChoices, which refresh() indexes in step with them.
    for (const std::int64_t minutes : Alarm::prayerChoices) {
        auto* chip = new SelectChip(QString::number(minutes) + QStringLiteral(" min"), {}, false, [this, minutes] {
            m_editor.edit([&](Alarm& alarm) { alarm.prayerMinutes = minutes; });
        }, m_prayerChoices);
        m_prayerChips.push_back(chip);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    choices->addLayout(chips);
    choices->addWidget(caption(QStringLiteral("Right after the mission. Full screen, nothing else."), m_prayerChoices));
    column->addWidget(m_prayerChoices);
    refresh();
}

void WakeStyleSection::refresh()
{
    const Alarm& draft = m_editor.draft();
    showOn(m_gentle, draft.gentleWake);
    // Only the stepper is hidden when the rule is off. The switch writes just the flag, so the
    // lead time stays in the draft and is there again when the rule is turned back on.
    m_gentleLead->setVisible(draft.gentleWake);
    // The title is built from the draft on each refresh and passed with the number, so the two
    // stay in step even while the stepper is hidden.
    m_gentleLead->show(QString::fromStdString(editor::gentleLeadTitle(draft)), draft.gentleWakeLeadMinutes);
    showOn(m_awake, editor::awakeCheckOn(draft));
    m_awakeCaption->setVisible(editor::awakeCheckOn(draft));
    showOn(m_hardcore, editor::hardcoreCheckOn(draft));
    m_hardcoreCaption->setVisible(editor::hardcoreCheckOn(draft));
    const bool prayer = editor::prayerOn(draft);
    showOn(m_prayer, prayer);
    m_prayerChoices->setVisible(prayer);
    // A chip lights only on an exact match, so a stored length that isn't among the choices leaves
    // them all unlit.
    for (std::size_t i = 0; i < m_prayerChips.size(); ++i)
        m_prayerChips[i]->setSelected(draft.prayerMinutes == Alarm::prayerChoices[i]);
}

// Each control here changes one field of the draft, so turning snooze off keeps the chosen minutes
// and limit.
SnoozeSection::SnoozeSection(editor::AlarmEditorController& editor, QWidget* parent)
    : QWidget(parent), m_editor(editor)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_allow = new DOVSwitchRow(editorText(QStringLiteral("Allow snooze"), 13, QFont::Normal, DOV::C::fg1, this),
                               QStringLiteral("Allow snooze"), editor.draft().snoozeEnabled, DOVSwitchStyle{}, this);
    bindSwitch(m_allow, editor, [](const Alarm& a) { return a.snoozeEnabled; },
               [](Alarm& a, bool on) { a.snoozeEnabled = on; });
    column->addWidget(m_allow);
    m_minutes = stepper(Alarm::snoozeMinutesRange, [this](std::int64_t minutes) {
        m_editor.edit([&](Alarm& alarm) { alarm.snoozeMinutes = minutes; });
    });
    column->addWidget(m_minutes);
    // The limit's range comes from the editor's own constant, while the minutes use the range
    // declared on Alarm, so a change to one doesn't affect the other.
    m_limit = stepper(editor::snoozeLimitRange, [this](std::int64_t limit) {
        m_editor.edit([&](Alarm& alarm) { alarm.snoozeLimit = limit; });
    });
    column->addWidget(m_limit);
    refresh();
}

void SnoozeSection::refresh()
{
    const Alarm& draft = m_editor.draft();
    showOn(m_allow, draft.snoozeEnabled);
    // Both steppers depend on the one switch and are hidden together, yet they are still given
    // current values below, so they are right as soon as they reappear.
    m_minutes->setVisible(draft.snoozeEnabled);
    m_limit->setVisible(draft.snoozeEnabled);
    m_minutes->show(QString::fromStdString(editor::snoozeMinutesTitle(draft)), draft.snoozeMinutes);
    m_limit->show(QString::fromStdString(editor::snoozeLimitTitle(draft)), draft.snoozeLimit);
}

} // namespace quellora::ui
