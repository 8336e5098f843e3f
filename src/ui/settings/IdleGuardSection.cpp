/*
 * Builds the idle guard's settings card and keeps it in step with the stored state. The
 * constructor makes the widgets once, block by block, and their handlers pass a user's change to
 * the SettingsWriter. Only the explainer is made later, by showExplainer. refresh() is the way
 * back: it turns the settings, the alarms and the guard's state into rows with idleGuardRows and
 * puts these into the widgets. The handlers hold the writer by reference, so it has to outlive the
 * section, as do the state and the guard.
 */
#include "ui/settings/IdleGuardSection.h"

#include "core/guards/IdleGuardManager.h"
#include "core/settings/SettingsRows.h"
#include "core/settings/SettingsWriter.h"
#include "core/store/AppState.h"
#include "ui/design/Dov.h"
#include "ui/design/FlowChips.h"
#include "ui/design/IdleGuardExplainer.h"
#include "ui/design/SelectChip.h"
#include "ui/design/SymbolView.h"
#include "ui/design/Toggle.h"
#include "ui/design/WeekdayPicker.h"
#include "ui/editor/WheelTimePicker.h"
#include "ui/settings/SettingsControls.h"
#include "ui/design/QtText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace quellora::ui {

namespace {

// The platform's orange of a warning, and the accent the dot rests in.
constexpr QColor systemOrange = colorFromHex(0xFF9F0A);
// Channels as fractions of one: 0.604 and 0.302 of 255 are about 154 and 77, which makes #FF9A4D,
// the same orange styleMenu gives a selected entry.
constexpr QColor accent = colorFromUnit(1, 0.604, 0.302);

// A label followed by a time picker, kept together when the row wraps.
QWidget* labelledPicker(QLabel* label, WheelTimePicker* picker)
{
    // Made without a parent, so the caller has to put the pair into a layout. The label and the
    // picker become children of the pair through its row.
    auto* pair = new QWidget;
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addWidget(picker, 0, Qt::AlignVCenter);
    return pair;
}

} // namespace

StatusDot::StatusDot(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills the whole rect, so this size is also the dot's diameter.
    setFixedSize(7, 7);
}

void StatusDot::setAlert(bool alert)
{
    // refresh() sets the alert on every run; an unchanged value costs no repaint.
    if (alert == m_alert)
        return;
    m_alert = alert;
    update();
}

void StatusDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The alert shows at full strength, the resting accent at 70 percent.
    painter.setBrush(m_alert ? systemOrange : withOpacity(accent, 0.7));
    painter.drawEllipse(QRectF(rect()));
}

IdleGuardSection::IdleGuardSection(AppState& state, SettingsWriter& writer, IdleGuardManager* idleGuard,
                                   const Clock& clock, TimerService& timers, QWidget* parent)
    : QWidget(parent), m_state(state), m_idleGuard(idleGuard)
{
    auto* layout = settingsColumn(this, 10);

    auto* label = new QWidget;
    auto* labelRow = new QHBoxLayout(label);
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->setSpacing(6);
    labelRow->addWidget(settingsLabel(QStringLiteral("Ring me if I drift away"), 13, QFont::DemiBold, DOV::C::fg1));
    labelRow->addWidget(new SymbolView(QStringLiteral("bell.badge.fill"), 13, DOV::C::fg1));
    labelRow->addStretch(1);
    m_switch = new DOVSwitchRow(label, QStringLiteral("Ring me if I drift away"), false);
    m_switch->setObjectName(QStringLiteral("idleGuardEnabled"));
    // Qt emits clicked when the user presses the button but not on setChecked, so showing a stored
    // value does not count as a flip.
    connect(m_switch->toggle(), &QAbstractButton::clicked, this,
            [&writer](bool on) { writer.setIdleGuardEnabled(on); });
    layout->addWidget(m_switch);

    // An empty holder that keeps the explainer's place between the switch and the blocks, so
    // showExplainer can swap the widget without looking for its position in the outer layout.
    m_explainerSlot = new QWidget;
    settingsColumn(m_explainerSlot, 0);
    layout->addWidget(m_explainerSlot);

    // One parent for everything below the switch, so refresh() shows or hides all the blocks with
    // a single call.
    m_blocks = new QWidget;
    auto* blocks = settingsColumn(m_blocks, 10);
    // A braced list is evaluated from left to right, so the builders run, and the blocks appear,
    // in this order. The divider goes in before its block, which also sets the first block off
    // from the switch above.
    for (QWidget* block : {buildAlarmChoice(writer), buildThreshold(writer), buildWindow(writer, clock, timers),
                           buildRingLimit(writer)}) {
        blocks->addWidget(settingsDivider());
        blocks->addWidget(block);
    }
    m_keepAwake = settingsSwitch(QStringLiteral("Keep the computer awake meanwhile"),
                                 [&writer](bool on) { writer.setIdleGuardKeepAwake(on); });
    m_keepAwake->setObjectName(QStringLiteral("keepAwakeWhileWatching"));
    blocks->addWidget(settingsDivider());
    blocks->addWidget(m_keepAwake);
    blocks->addWidget(settingsDivider());
    blocks->addWidget(buildStatus());
    layout->addWidget(m_blocks);
}

QWidget* IdleGuardSection::buildAlarmChoice(SettingsWriter& writer)
{
    auto* block = new QWidget;
    auto* layout = settingsColumn(block, 6);
    m_noAlarms = new QLabel;
    auto* warning = new QHBoxLayout(m_noAlarms);
    warning->setContentsMargins(0, 0, 0, 0);
    warning->setSpacing(5);
    warning->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 11, systemOrange));
    warning->addWidget(settingsLabel(QStringLiteral("Create an alarm first"), 11, QFont::DemiBold, systemOrange));
    warning->addStretch(1);
    m_noAlarms->setObjectName(QStringLiteral("createAlarmFirst"));
    // A QLabel takes its size hint from its own text or picture, not from a layout inside it. This
    // one has no text, so the minimum height is what keeps the icon and the warning from being
    // squeezed flat.
    m_noAlarms->setMinimumHeight(16);
    layout->addWidget(m_noAlarms);
    m_alarmMenu = new SettingsMenu(QStringLiteral("Ring this alarm"), [this, &writer](int index) {
        // The entries as shown: the menu is refilled on every change of the alarms.
        const auto entries = idleGuardRows(m_state.settings(), m_state.alarms(), {}).alarmEntries;
        // The menu reports a position, not an alarm. With three entries 0 to 2 are looked up and
        // any other index writes nothing.
        if (index >= 0 && index < static_cast<int>(entries.size()))
            writer.setIdleGuardAlarm(entries[static_cast<std::size_t>(index)].id);
    });
    m_alarmMenu->setObjectName(QStringLiteral("idleGuardAlarm"));
    layout->addWidget(m_alarmMenu);
    return block;
}

QWidget* IdleGuardSection::buildThreshold(SettingsWriter& writer)
{
    auto* block = new QWidget;
    auto* layout = settingsColumn(block, 8);
    const auto range = IdleGuardConfig::thresholdMinutesRange;
    // The stepper and the chips below write the same setting through the same call; refresh() then
    // brings both to the stored value.
    m_threshold = new SettingsStepper(range.lowest, range.highest, idleThresholdStep, 13,
                                      [&writer](std::int64_t minutes) { writer.setIdleGuardThreshold(minutes); });
    m_threshold->setObjectName(QStringLiteral("idleThreshold"));
    layout->addWidget(m_threshold);
    auto* chips = new QWidget;
    auto* flow = new FlowChips(8, chips);
    // Only the titles and minutes are used here, so default settings and no alarms will do;
    // refresh() sets which chip is selected. The minutes are copied into the handler because the
    // chip belongs to a list that does not outlast this loop.
    for (const auto& chip : idleGuardRows(Settings{}, {}, {}).thresholdChips) {
        auto* button = new SelectChip(QString::fromStdString(chip.title), {}, false,
                                      [&writer, minutes = chip.minutes] { writer.setIdleGuardThreshold(minutes); });
        flow->addWidget(button);
        // Kept in the order of the rows, since refresh() pairs buttons with rows by index.
        m_thresholdChips.push_back(button);
    }
    layout->addWidget(chips);
    return block;
}

QWidget* IdleGuardSection::buildWindow(SettingsWriter& writer, const Clock& clock, TimerService& timers)
{
    auto* block = new QWidget;
    auto* layout = settingsColumn(block, 8);
    // The defaults until the first refresh shows the stored window and clock.
    const IdleGuardConfig defaults;
    m_start = new WheelTimePicker(defaults.startHour, defaults.startMinute, false, clock, timers);
    m_start->setObjectName(QStringLiteral("idleWindowStart"));
    m_end = new WheelTimePicker(defaults.endHour, defaults.endMinute, false, clock, timers);
    m_end->setObjectName(QStringLiteral("idleWindowEnd"));
    // Hour and minute go out together in one write, even if only one of the two wheels was turned.
    connect(m_start, &WheelTimePicker::timeChanged, this,
            [&writer](std::int64_t hour, std::int64_t minute) { writer.setIdleGuardStart(hour, minute); });
    connect(m_end, &WheelTimePicker::timeChanged, this,
            [&writer](std::int64_t hour, std::int64_t minute) { writer.setIdleGuardEnd(hour, minute); });
    // Two 12-hour pickers are wider than the card: the end then goes below,
    // its picker under the start's, so both labels take the wider one's width.
    auto* active = settingsLabel(QStringLiteral("Active"), 13, QFont::Normal, DOV::C::fg1);
    auto* to = settingsLabel(QStringLiteral("to"), 13, QFont::Normal, DOV::C::fg2);
    // With hints of 40 and 14 pixels both labels become 40 wide, so the two pickers start at the
    // same distance from the left once they are stacked.
    const int labelWidth = std::max(active->sizeHint().width(), to->sizeHint().width());
    active->setFixedWidth(labelWidth);
    to->setFixedWidth(labelWidth);
    // Puts the shorter word right next to its picker instead of leaving the added width between
    // them.
    to->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* times = new QWidget;
    auto* flow = new FlowChips(10, times);
    flow->addWidget(labelledPicker(active, m_start));
    flow->addWidget(labelledPicker(to, m_end));
    layout->addWidget(times);

    // Starts with no day chosen; refresh() puts in the stored days.
    m_days = new WeekdayPicker({}, 30);
    m_days->setObjectName(QStringLiteral("idleDays"));
    connect(m_days, &WeekdayPicker::selectionChanged, this,
            [&writer](const WeekdaySet& days) { writer.setIdleGuardDays(days); });
    layout->addWidget(m_days, 0, Qt::AlignLeft);

    auto* quick = new QHBoxLayout;
    quick->setSpacing(8);
    for (const auto& chip : idleGuardRows(Settings{}, {}, {}).daysChips) {
        // The chip replaces the whole set of days, it does not add to the days already chosen. The
        // set is copied into the handler, which is called long after the loop.
        auto* button = new SelectChip(QString::fromStdString(chip.title), {}, false,
                                      [&writer, days = chip.days] { writer.setIdleGuardDays(days); });
        quick->addWidget(button);
        m_dayChips.push_back(button);
    }
    quick->addStretch(1);
    // Until here the layout belongs to no widget and the chips in it have no parent; adding it to
    // the block's layout makes them children of the block.
    layout->addLayout(quick);
    return block;
}

QWidget* IdleGuardSection::buildRingLimit(SettingsWriter& writer)
{
    QStringList titles;
    for (const auto& choice : idleRingLimitChoices)
        titles << qtText(choice.title);
    m_ringLimit = new SettingsMenu(QStringLiteral("Stop the nudge after"), [&writer](int index) {
        // The index goes straight into idleRingLimitChoices, which works because the titles were
        // added in that same order, one for each choice.
        if (index >= 0 && index < static_cast<int>(idleRingLimitChoices.size()))
            writer.setIdleGuardRingLimit(idleRingLimitChoices[static_cast<std::size_t>(index)].minutes);
    });
    m_ringLimit->setObjectName(QStringLiteral("idleRingLimit"));
    // The titles never change after this, so refresh() only moves the current entry; -1 shows none
    // until then.
    m_ringLimit->setEntries(titles, -1);
    return m_ringLimit;
}

QWidget* IdleGuardSection::buildStatus()
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(7);
    m_dot = new StatusDot;
    row->addWidget(m_dot, 0, Qt::AlignVCenter);
    // Empty until refresh() asks the guard for its text. A long text wraps within the width that
    // the stretch below gives it.
    m_status = settingsLabel({}, 11, QFont::DemiBold, DOV::C::fg2);
    m_status->setObjectName(QStringLiteral("idleGuardStatus"));
    m_status->setWordWrap(true);
    row->addWidget(m_status, 1);
    return line;
}

void IdleGuardSection::showExplainer(std::int64_t minutes)
{
    // With 10 minutes shown, another refresh at 10 ends here and one at 15 goes on to rebuild.
    // This spares the explainer from being restarted by each unrelated change of the settings.
    if (m_explainer && m_explainerMinutes == minutes)
        return;
    // Its steps name the minutes, so a new threshold needs a new explainer.
    delete m_explainer;
    // Deleting a widget also takes it out of its layout, so the slot is empty again here. On the
    // first call the pointer is null and the delete does nothing.
    m_explainer = new IdleGuardExplainer(static_cast<int>(minutes));
    m_explainerMinutes = minutes;
    m_explainerSlot->layout()->addWidget(m_explainer);
}

void IdleGuardSection::refresh()
{
    const auto& settings = m_state.settings();
    const auto& alarms = m_state.alarms();
    // Without a guard a default state stands in, so the rows can be worked out in the same way and
    // the settings stay editable.
    const IdleGuardState guardState = m_idleGuard ? m_idleGuard->state() : IdleGuardState{};
    const auto rows = idleGuardRows(settings, alarms, guardState);
    const auto& config = rows.config;

    m_switch->setOn(rows.on);
    m_explainerSlot->setVisible(rows.explainerShown);
    // The explainer is made or renewed only while it is to be seen. A hidden one may hold an old
    // threshold, which the next visible refresh compares and replaces.
    if (rows.explainerShown)
        showExplainer(config.thresholdMinutes);
    m_blocks->setVisible(rows.blocksShown);

    m_noAlarms->setVisible(!rows.hasAlarms);
    m_alarmMenu->setVisible(rows.hasAlarms);
    QStringList titles;
    // Stays -1, no entry chosen, if the stored alarm is not among the entries.
    int current = -1;
    for (const auto& entry : rows.alarmEntries) {
        // The size before the title is appended is the position the title will get: a match on the
        // third entry finds two titles and gives 2.
        if (entry.id == config.alarmID)
            current = static_cast<int>(titles.size());
        titles << QString::fromStdString(entry.title);
    }
    m_alarmMenu->setEntries(titles, current);

    m_threshold->show(QString::fromStdString(rows.thresholdLabel), config.thresholdMinutes);
    // Both lists come from idleGuardRows, but at different times; the double bound keeps the index
    // inside the shorter one.
    for (std::size_t i = 0; i < m_thresholdChips.size() && i < rows.thresholdChips.size(); ++i)
        m_thresholdChips[i]->setSelected(rows.thresholdChips[i].selected);

    for (auto [picker, hour, minute] : {std::tuple{m_start, config.startHour, config.startMinute},
                                        std::tuple{m_end, config.endHour, config.endMinute}}) {
        // setTime must not come back as timeChanged, or showing the stored time would write it
        // again. The blocker lasts for one pass of the loop, so each picker is released before the
        // next is set.
        const QSignalBlocker quiet(picker);
        picker->set24Hour(settings.use24HourClock);
        if (picker->hour() != hour || picker->minute() != minute)
            picker->setTime(hour, minute);
    }
    {
        // Held back for the same reason: selectionChanged is wired to a write. The braces end the
        // silence right after the selection is set.
        const QSignalBlocker quiet(m_days);
        m_days->setSelection(config.days);
    }
    for (std::size_t i = 0; i < m_dayChips.size() && i < rows.daysChips.size(); ++i)
        m_dayChips[i]->setSelected(rows.daysChips[i].selected);

    // Stays -1 if the stored minutes match none of the choices, and the menu then shows no entry.
    int limit = -1;
    for (std::size_t i = 0; i < idleRingLimitChoices.size(); ++i)
        if (idleRingLimitChoices[i].minutes == rows.ringLimitMinutes)
            limit = static_cast<int>(i);
    m_ringLimit->setCurrent(limit);

    m_keepAwake->setOn(config.keepAwakeWhileWatching);
    m_dot->setAlert(rows.statusDotAlert);
    m_status->setText(m_idleGuard ? QString::fromStdString(m_idleGuard->statusText()) : QString());
}

} // namespace quellora::ui
