/*
 * Builds the card for keeping awake, the lid guard, the volume floor and the ring limit, and shows
 * the current values in it. Changes leave by two routes: plain settings go through the
 * SettingsWriter, while the lid guard's controls call the guard and then refreshAll. refresh()
 * comes back the other way and merges the settings with the guard's live state in neverMissItRows.
 * Without a guard the lid members stay null, so refresh() tests the guard before it touches them.
 * The writer and the guard have to outlive the section.
 */
#include "ui/settings/NeverMissItSection.h"

#include "core/guards/ZezIzozaZoduvav.h"
#include "core/settings/SettingsRows.h"
#include "core/settings/SettingsWriter.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/NoWayOutExplainer.h"
#include "ui/design/SkyChoice.h"
#include "ui/design/Slider.h"
#include "ui/design/SymbolView.h"
#include "ui/design/Toggle.h"
#include "ui/settings/SettingsControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quellora::ui {

namespace {

// The slider works in thousandths of full volume.
constexpr int floorSteps = 1000;
// The lid status line in its normal state; a failure is shown in the danger colour instead.
constexpr QColor statusPurple = colorFromHex(0xB18CFF);

} // namespace

NeverMissItSection::NeverMissItSection(SettingsWriter& writer, ZezIzozaZoduvav* lidGuard, bool hasLid,
                                       std::function<void()> refreshAll, QWidget* parent)
    : QWidget(parent), m_lidGuard(lidGuard), m_refreshAll(std::move(refreshAll))
{
    auto* layout = settingsColumn(this);
    // Makes the handler for a switch that stands for one bool in Settings.
    // scheduling(&Settings::unmuteOnAlarm), for example, gives a function that passes that member
    // and the new value to the writer. The inner lambda copies the member pointer, as it is called
    // long after the constructor has returned.
    auto scheduling = [&writer](bool Settings::*field) {
        return [&writer, field](bool on) { writer.setSchedulingSwitch(field, on); };
    };

    m_wake = settingsSwitch(QStringLiteral("Keep the computer awake before alarms"),
                            scheduling(&Settings::wakeMacFromSleep));
    m_wake->setObjectName(QStringLiteral("wakeMacFromSleep"));
    layout->addWidget(m_wake);
    const auto awakeRange = Settings::awakeLeadHoursRange;
    m_awakeLead = new SettingsStepper(awakeRange.lowest, awakeRange.highest, 1, 12,
                                      [&writer](std::int64_t hours) { writer.setAwakeLeadHours(hours); });
    m_awakeLead->setObjectName(QStringLiteral("awakeLeadHours"));
    layout->addWidget(m_awakeLead);
    layout->addWidget(settingsDivider());

    // Reads m_lidGuard, which the initialiser list has already set at this point.
    layout->addWidget(buildLidGuardRows(hasLid));
    layout->addWidget(settingsDivider());

    m_unmute = settingsSwitch(QStringLiteral("Unmute if muted"), scheduling(&Settings::unmuteOnAlarm));
    m_unmute->setObjectName(QStringLiteral("unmuteOnAlarm"));
    m_floorSwitch =
        settingsSwitch(QStringLiteral("Raise volume if too low"), scheduling(&Settings::enforceVolumeFloor));
    m_floorSwitch->setObjectName(QStringLiteral("enforceVolumeFloor"));
    layout->addWidget(m_unmute);
    layout->addWidget(m_floorSwitch);
    layout->addWidget(buildVolumeFloorRow(writer));
    layout->addWidget(settingsDivider());

    m_screenAwake =
        settingsSwitch(QStringLiteral("Keep screen awake while ringing"), scheduling(&Settings::keepAwakeWhileRinging));
    m_screenAwake->setObjectName(QStringLiteral("keepAwakeWhileRinging"));
    layout->addWidget(m_screenAwake);
    QStringList limitTitles;
    // The title is passed with its length, so it need not end in a null character.
    for (const auto& choice : ringLimitChoices)
        limitTitles << QString::fromUtf8(choice.title.data(), static_cast<qsizetype>(choice.title.size()));
    m_ringLimit = new SettingsMenu(QStringLiteral("Stop ringing after"), [&writer](int index) {
        // Titles and choices share one order, so the menu's position is also the index of the
        // choice; anything outside the list is ignored.
        if (index >= 0 && index < static_cast<int>(ringLimitChoices.size()))
            writer.setRingLimitMinutes(ringLimitChoices[static_cast<std::size_t>(index)].minutes);
    });
    m_ringLimit->setObjectName(QStringLiteral("ringLimit"));
    // No entry is chosen until refresh() finds the stored limit.
    m_ringLimit->setEntries(limitTitles, -1);
    layout->addWidget(m_ringLimit);
    m_ringLimitCaption =
        settingsLabel(QStringLiteral("Then the morning counts as missed."), 11, QFont::Normal, DOV::C::fg2);
    layout->addWidget(m_ringLimitCaption);
}

QWidget* NeverMissItSection::buildLidGuardRows(bool hasLid)
{
    auto* block = new QWidget;
    auto* layout = settingsColumn(block);
    // Made even without a lid guard; a computer without a lid only loses the explainer's lid step.
    m_noWayOut =
        new NoWayOutExplainer(hasLid ? NoWayOutExplainer::LidStep::shown : NoWayOutExplainer::LidStep::omitted);
    layout->addWidget(m_noWayOut);
    // The block then holds just the explainer. Everything made below this point stays null, and
    // the handlers below can use m_lidGuard without a test because they exist only if it does.
    if (!m_lidGuard)
        return block;

    auto* label = new QWidget;
    auto* labelRow = new QHBoxLayout(label);
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->setSpacing(6);
    labelRow->addWidget(new SymbolView(QStringLiteral("lock.laptopcomputer"), 14, DOV::C::fg1));
    labelRow->addWidget(settingsLabel(QStringLiteral("Razu-Rodaru"), 13, QFont::DemiBold, DOV::C::fg1));
    labelRow->addStretch(1);
    m_lidSwitch = new DOVSwitchRow(label, QStringLiteral("Razu-Rodaru"), false, DOVSwitchStyle::dovDanger());
    m_lidSwitch->setObjectName(QStringLiteral("lidGuard"));
    connect(m_lidSwitch->toggle(), &QAbstractButton::clicked, this, [this](bool on) {
        m_lidGuard->setAutomaticEnabled(on);
        // The guard may refuse or start an installation: show what it holds now.
        m_refreshAll();
    });
    layout->addWidget(m_lidSwitch);

    m_lidOptions = new QWidget;
    auto* options = settingsColumn(m_lidOptions, 8);
    auto* modeRow = new QHBoxLayout;
    modeRow->setSpacing(10);
    modeRow->addWidget(settingsLabel(QStringLiteral("Protection mode"), 13, QFont::Normal, DOV::C::fg1));
    modeRow->addStretch(1);
    // The choice is a bool: Standard is false and Hard is true, and the guard receives it as its
    // overnight setting.
    m_mode = new SkyChoice<bool>({{false, QStringLiteral("Standard")}, {true, QStringLiteral("Hard")}}, false,
                                 [this](const bool& hard) {
                                     // The guard has to take the change before the refresh, which
                                     // reads the guard's state again; the other way round the card
                                     // would show the old mode.
                                     m_lidGuard->setOvernightEnabled(hard);
                                     m_refreshAll();
                                 });
    m_mode->setObjectName(QStringLiteral("protectionMode"));
    modeRow->addWidget(m_mode);
    options->addLayout(modeRow);
    m_modeCaption = settingsLabel({}, 11, QFont::Normal, DOV::C::fg2);
    m_modeCaption->setWordWrap(true);
    options->addWidget(m_modeCaption);
    const auto leadRange = Settings::overnightGuardLeadHoursRange;
    // Whole hours, one per step. The value goes to the guard, not to the writer, so this handler
    // has to ask for the refresh itself.
    m_overnightLead = new SettingsStepper(leadRange.lowest, leadRange.highest, 1, 12, [this](std::int64_t hours) {
        m_lidGuard->updateOvernightLeadHours(hours);
        m_refreshAll();
    });
    m_overnightLead->setObjectName(QStringLiteral("overnightLeadHours"));
    options->addWidget(m_overnightLead);
    layout->addWidget(m_lidOptions);

    m_lidStatus = settingsLabel({}, 11, QFont::Normal, statusPurple);
    m_lidStatus->setObjectName(QStringLiteral("lidGuardStatus"));
    m_lidStatus->setWordWrap(true);
    layout->addWidget(m_lidStatus);
    return block;
}

QWidget* NeverMissItSection::buildVolumeFloorRow(SettingsWriter& writer)
{
    m_floorRow = new QWidget;
    auto* row = new QHBoxLayout(m_floorRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(settingsLabel(QStringLiteral("Minimum volume"), 12, QFont::Normal, DOV::C::fg1));
    // The arguments are 100 and 1000 steps, which stand for volumes of 0.1 and 1.0.
    m_floorSlider = accentSlider(floorSteps / 10, floorSteps);
    m_floorSlider->setObjectName(QStringLiteral("volumeFloor"));
    // valueChanged also fires when code sets the value, unlike the clicked signal of the switches,
    // which is why refresh() has to silence the slider. A value of 350 is written as 0.35; the
    // cast keeps the division from being done in integers.
    connect(m_floorSlider, &QSlider::valueChanged, this,
            [&writer](int value) { writer.setVolumeFloor(static_cast<double>(value) / floorSteps); });
    row->addWidget(m_floorSlider, 1);
    m_floorPercent = settingsLabel({}, 12, QFont::DemiBold, DOV::C::fg1);
    // A fixed width, so the slider beside it keeps its length when the number of digits changes.
    m_floorPercent->setFixedWidth(38);
    m_floorPercent->setAlignment(Qt::AlignCenter);
    row->addWidget(m_floorPercent);
    return m_floorRow;
}

void NeverMissItSection::refresh(const Settings& settings)
{
    // Keeps its defaults if there is no guard, so the rows for the rest of the card are worked out
    // in the same way.
    LidGuardShown lid;
    if (m_lidGuard) {
        lid.phase = m_lidGuard->installPhase();
        lid.overnightProtecting = m_lidGuard->isOvernightProtecting();
        lid.statusText = m_lidGuard->statusText();
        lid.overnightStatusText = m_lidGuard->overnightStatusText();
    }
    const auto rows = neverMissItRows(settings, lid);

    m_wake->setOn(rows.wakeBeforeAlarms);
    m_awakeLead->setVisible(rows.awakeLeadShown);
    // Set even while the stepper is hidden, so it has the right value as soon as it appears.
    m_awakeLead->show(QString::fromStdString(rows.awakeLeadLabel), rows.awakeLeadHours);

    m_noWayOut->setVisible(rows.noWayOutShown);
    // The controls below were made only for a guard; without one their pointers are null.
    if (m_lidGuard) {
        m_lidSwitch->setOn(rows.lidSwitchOn);
        m_lidSwitch->setEnabled(rows.lidSwitchEnabled);
        m_lidOptions->setVisible(rows.lidOptionsShown);
        m_mode->setSelection(rows.hardMode);
        m_modeCaption->setText(QString::fromStdString(rows.modeCaption));
        m_overnightLead->setVisible(rows.overnightLeadShown);
        m_overnightLead->show(QString::fromStdString(rows.overnightLeadLabel), rows.overnightLeadHours);
        m_lidStatus->setVisible(rows.statusLine.has_value());
        // Without a status line the label is hidden above and its old text is left alone.
        if (rows.statusLine) {
            m_lidStatus->setText(QString::fromStdString(rows.statusLine->text));
            // Font and colour are set for both outcomes, so the bold danger look goes away once a
            // later status is no longer a failure.
            m_lidStatus->setFont(uiFont(11, rows.statusLine->failed ? QFont::DemiBold : QFont::Normal));
            // Works on a copy of the label's palette, so the other colour roles are kept.
            QPalette palette = m_lidStatus->palette();
            palette.setColor(QPalette::WindowText, rows.statusLine->failed ? DOV::C::danger : statusPurple);
            m_lidStatus->setPalette(palette);
        }
    }

    m_unmute->setOn(rows.unmuteOnAlarm);
    m_floorSwitch->setOn(rows.enforceVolumeFloor);
    m_floorRow->setVisible(rows.volumeFloorShown);
    {
        // Without the blocker setValue would emit valueChanged and write the value, rounded to a
        // thousandth, back to the settings.
        const QSignalBlocker quiet(m_floorSlider);
        // Rounds to the nearest step: a stored 0.3456 becomes 345.6 and then 346, where a plain
        // cast would cut it to 345.
        m_floorSlider->setValue(static_cast<int>(std::lround(settings.volumeFloor * floorSteps)));
    }
    m_floorPercent->setText(QString::fromStdString(rows.volumeFloorText));

    m_screenAwake->setOn(rows.keepAwakeWhileRinging);
    // Stays -1 if no choice has the stored number of minutes; the menu then shows no entry.
    int current = -1;
    for (std::size_t i = 0; i < ringLimitChoices.size(); ++i)
        if (ringLimitChoices[i].minutes == rows.ringLimitMinutes)
            current = static_cast<int>(i);
    m_ringLimit->setCurrent(current);
    m_ringLimitCaption->setVisible(rows.ringLimitCaptionShown);
}

} // namespace quellora::ui
