/*
 * Drives the settings screen with clicks and wheel turns and checks what ends up in the store and
 * what the screen then shows. A rig builds the state, the settings writer and the lid guard over
 * fakes. A test seeds these first, since open() builds the view from them, and then finds widgets
 * by object name. A change goes from a widget into the stored state, where the test reads it;
 * changes made directly through the writer are expected to show on the open screen too. Time is
 * virtual and moves on only when a test advances it. The tests at laptop sizes hand the view to a
 * backdrop window, which from then on owns it in place of the rig.
 */
#include "ui/settings/SettingsView.h"

#include "../Gallery.h"
#include "../RootBackdrop.h"
#include "../ScrollFadeProbe.h"
#include "../WheelOverControls.h"
#include "core/guards/AppStateLidGuardStore.h"
#include "core/guards/ZezIzozaZoduvav.h"
#include "core/ports/LidGuardRequestFile.h"
#include "core/settings/AppStateSettingsStore.h"
#include "core/settings/SettingsWriter.h"
#include "core/shell/Router.h"
#include "core/store/AppState.h"
#include "support/Alarms.h"
#include "support/InMemoryStateStorage.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeEffectSounds.h"
#include "support/fakes/FakeIdleGuardControl.h"
#include "support/fakes/FakeLidGuardHelperStatus.h"
#include "support/fakes/FakeLidGuardInstaller.h"
#include "support/fakes/FakeUpdateStatus.h"
#include "ui/design/SelectChip.h"
#include "ui/design/SwitchRow.h"
#include "ui/design/Toggle.h"
#include "ui/editor/WheelColumn.h"
#include "ui/editor/WheelTimePicker.h"
#include "ui/settings/SettingsControls.h"
#include "ui/settings/UpdateRow.h"
#include "ui/shell/RootBackground.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace quellora::testing {
namespace {

// Accepts each write, reports success and keeps nothing, so the lid guard meets no failure here
// and leaves no file behind.
class NoRequestFile final : public LidGuardRequestFile {
public:
    Status write(std::string_view) override { return Status::success(); }
    void remove() override {}
};

// The screen over a real store, writer and lid guard; the ports behind them are fakes.
struct SettingsScreenRig {
    // Builds from the inside out: both stores wrap the state, and the writer and the lid guard are
    // given those stores, so each step dereferences a pointer filled by an earlier one. Moving a
    // line up would dereference null.
    SettingsScreenRig()
    {
        state = std::make_unique<AppState>(
            time, [] { return Calendar::utc(); }, storage);
        settingsStore = std::make_unique<AppStateSettingsStore>(*state);
        writer = std::make_unique<SettingsWriter>(
            SettingsWriter::Services{.store = *settingsStore, .sounds = sounds, .idleGuard = &idleGuard});
        lidStore = std::make_unique<AppStateLidGuardStore>(*state);
        // The guard is told that nothing is ringing and that no alarm is due, whatever the state
        // holds, and each moment it formats reads "Mon 22:00". Its texts therefore don't depend on
        // the clock or on the alarms a test adds.
        lidGuard = std::make_unique<ZezIzozaZoduvav>(
            ZezIzozaZoduvav::Services{.clock = time,
                                      .timers = time,
                                      .store = *lidStore,
                                      .requestFile = requestFile,
                                      .helper = helper,
                                      .installer = installer,
                                      .formatMoment = [](TimePoint) { return std::string("Mon 22:00"); }},
            ZezIzozaZoduvav::Engine{.isRingActive = [] { return false; },
                                    .nextFireDate = [](TimePoint) { return std::optional<TimePoint>(); }});
    }

    // Separate from the constructor so that a test can first add alarms, write settings or set
    // updates. Events are processed before returning, so the caller finds the view shown and laid
    // out at 620 by 760.
    ui::SettingsView& open()
    {
        view = std::make_unique<ui::SettingsView>(router,
                                                  SettingsScreenParts{.state = *state,
                                                                      .writer = *writer,
                                                                      .lidGuard = lidGuard.get(),
                                                                      .hasLid = true,
                                                                      .systemText = "Debian GNU/Linux 12",
                                                                      .updates = updates,
                                                                      .clock = &time,
                                                                      .timers = &time},
                                                  [this](const std::string& address) { opened.push_back(address); });
        view->resize(620, 760);
        view->show();
        QApplication::processEvents();
        return *view;
    }

    // Looks only below the view, so it needs open() first and no longer works once the view has
    // been released to a host. A missing name is recorded as a failure but still returns null,
    // which is why callers assert on the pointer before using it.
    template <typename T>
    T* find(const char* name)
    {
        auto* widget = view->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // The whole column, drawn over the window's background.
    QImage renderWhole()
    {
        // The view is made 120 pixels taller than the column asks for, so that the column fits
        // without scrolling: a hint of 1000 gives a view of 1120. The view keeps that size
        // afterwards.
        QWidget* column = view->scrollArea()->widget();
        const int height = column->sizeHint().height() + 120;
        view->resize(620, height);
        QApplication::processEvents();
        QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        ui::paintRootBackground(painter, QRectF(image.rect()));
        // DrawChildren alone leaves out the view's own window background, which would otherwise be
        // drawn over the one painted just before.
        view->render(&painter, {}, {}, QWidget::DrawChildren);
        return image;
    }

    // Monday 3 March 2025, 06:00 UTC.
    VirtualTime time{TimePoint(std::chrono::milliseconds(1740981600000))};
    InMemoryStateStorage storage;
    std::unique_ptr<AppState> state;
    std::unique_ptr<AppStateSettingsStore> settingsStore;
    FakeEffectSounds sounds;
    FakeIdleGuardControl idleGuard;
    std::unique_ptr<SettingsWriter> writer;
    std::unique_ptr<AppStateLidGuardStore> lidStore;
    NoRequestFile requestFile;
    FakeLidGuardHelperStatus helper;
    FakeLidGuardInstaller installer;
    std::unique_ptr<ZezIzozaZoduvav> lidGuard;
    Router router;
    // Read once, when open() builds the view, so it has to be set before that. The object is not
    // owned and must outlive the view.
    update::UpdateStatus* updates = nullptr;
    // Addresses the view asks to open are noted here instead of being opened.
    std::vector<std::string> opened;
    // Declared last and so destroyed first, while the state, writer, lid guard and router it was
    // given still exist.
    std::unique_ptr<ui::SettingsView> view;
};

// Aims at the centre of the toggle inside the row, not of the row. It is a real mouse event, so a
// disabled toggle does not react to it.
void clickSwitch(ui::DOVSwitchRow* row)
{
    QTest::mouseClick(row->toggle(), Qt::LeftButton, {}, row->toggle()->rect().center());
}

// Puts "settings-" in front, so "idle-window-1280x800" is kept as "settings-idle-window-1280x800".
void savePng(const QImage& image, const QString& name)
{
    gallery::keep(image, QStringLiteral("settings-") + name);
}

// Follows one switch through the store, the saved text, the row that depends on it and the sound
// it plays.
TEST(SettingsView, SoundsSwitchWritesThroughAndDimsTheCompanionVoice)
{
    SettingsScreenRig rig;
    rig.open();
    auto* sounds = rig.find<ui::DOVSwitchRow>("soundEffects");
    auto* voice = rig.find<ui::DOVSwitchRow>("companionVoice");
    ASSERT_TRUE(sounds && voice);
    EXPECT_TRUE(sounds->isOn()) << "absent reads as on";
    EXPECT_TRUE(voice->isEnabled());

    clickSwitch(sounds);
    EXPECT_EQ(rig.state->settings().soundEffects, false);
    EXPECT_FALSE(voice->isEnabled());
    // Switching sounds off has to be silent. Only switching them back on plays something, and then
    // exactly one sound.
    EXPECT_TRUE(rig.sounds.played.empty());
    // With no file written, value_or gives an empty text, so the check fails cleanly instead of
    // reading an empty optional.
    EXPECT_NE(rig.storage.file.value_or("").find("soundEffects"), std::string::npos) << "persisted";

    clickSwitch(sounds);
    EXPECT_EQ(rig.state->settings().soundEffects, true);
    EXPECT_TRUE(voice->isEnabled());
    // An assertion, because the next line reads the first entry and must not do so on an empty
    // list.
    ASSERT_EQ(rig.sounds.played.size(), 1u);
    EXPECT_EQ(rig.sounds.played[0].sound, AppSound::on);

    auto* clock = rig.find<ui::DOVSwitchRow>("use24HourClock");
    clickSwitch(clock);
    EXPECT_TRUE(rig.state->settings().use24HourClock);
}

TEST(SettingsView, IdleGuardSwitchStoresTheDefaultsAndTheStepperStopsAtItsEnds)
{
    SettingsScreenRig rig;
    // Added before the switch is turned on, because enabling the guard is expected to pick this
    // alarm as the one to ring.
    rig.state->addAlarm(alarmAt(6, 30));
    rig.open();
    auto* guardSwitch = rig.find<ui::DOVSwitchRow>("idleGuardEnabled");
    auto* stepper = rig.find<ui::SettingsStepper>("idleThreshold");
    ASSERT_TRUE(guardSwitch && stepper);
    EXPECT_FALSE(stepper->isVisibleTo(rig.view.get())) << "off: the explainer instead of the blocks";

    clickSwitch(guardSwitch);
    ASSERT_TRUE(rig.state->settings().idleGuard);
    // Starts from a default config and sets only the two fields that should differ. Comparing the
    // whole struct then also catches a default the switch stored wrongly.
    IdleGuardConfig expected;
    expected.isEnabled = true;
    expected.alarmID = rig.state->alarms().front().id;
    EXPECT_EQ(*rig.state->settings().idleGuard, expected);
    EXPECT_TRUE(stepper->isVisibleTo(rig.view.get()));
    EXPECT_EQ(stepper->label()->text(), QStringLiteral("Ring after 30 min without activity"));

    // One click is a step of five minutes, from 30 to 35.
    QTest::mouseClick(stepper->increment(), Qt::LeftButton);
    EXPECT_EQ(rig.state->settings().idleGuard->thresholdMinutes, 35);
    EXPECT_EQ(stepper->label()->text(), QStringLiteral("Ring after 35 min without activity"));

    // Goes straight to the upper end through the writer; from 35, clicking there would take 41
    // steps. It also checks that the open stepper follows a change it did not make itself. The
    // label turns to hours here: 240 minutes reads "4h".
    rig.writer->setIdleGuardThreshold(240);
    EXPECT_FALSE(stepper->increment()->isEnabled());
    // A click on the disabled button must leave 240 as it is, not store 245.
    QTest::mouseClick(stepper->increment(), Qt::LeftButton);
    EXPECT_EQ(rig.state->settings().idleGuard->thresholdMinutes, 240);
    EXPECT_EQ(stepper->label()->text(), QStringLiteral("Ring after 4h without activity"));
    rig.writer->setIdleGuardThreshold(5);
    EXPECT_FALSE(stepper->decrement()->isEnabled());
}

TEST(SettingsView, IdleGuardWindowIsSetOnTheTimeWheelsInTheClocksForm)
{
    SettingsScreenRig rig;
    rig.state->addAlarm(alarmAt(6, 30));
    rig.writer->setIdleGuardEnabled(true);
    rig.open();
    auto* start = rig.find<ui::WheelTimePicker>("idleWindowStart");
    auto* end = rig.find<ui::WheelTimePicker>("idleWindowEnd");
    ASSERT_TRUE(start && end);
    for (auto* picker : {start, end}) {
        EXPECT_FALSE(picker->uses24Hour());
        EXPECT_NE(picker->periodWheel(), nullptr) << "AM/PM on the 12-hour clock";
    }
    // The default window, 9:00 to 18:00. The clicks below are measured from it.
    EXPECT_EQ(std::pair(start->hour(), start->minute()), std::pair(std::int64_t{9}, std::int64_t{0}));
    EXPECT_EQ(std::pair(end->hour(), end->minute()), std::pair(std::int64_t{18}, std::int64_t{0}));

    // The row below the band on each wheel: one minute on, one hour on.
    QTest::mouseClick(start->minuteWheel(), Qt::LeftButton, {}, QPoint(44, 190));
    // The clicks move the start from 9:00 to 9:01 and the end from 18:00 to 19:00. The start's
    // hour and the end's minute are not set in the expected config, so they must still hold their
    // defaults.
    QTest::mouseClick(end->hourWheel(), Qt::LeftButton, {}, QPoint(44, 190));
    IdleGuardConfig expected;
    expected.isEnabled = true;
    expected.alarmID = rig.state->alarms().front().id;
    expected.startMinute = 1;
    expected.endHour = 19;
    EXPECT_EQ(*rig.state->settings().idleGuard, expected);

    // Switches the clock form while the screen is open. Both pickers have to drop their AM/PM
    // wheel and still show the times just set.
    rig.writer->write([](Settings& settings) { settings.use24HourClock = true; });
    for (auto* picker : {start, end}) {
        EXPECT_TRUE(picker->uses24Hour());
        EXPECT_EQ(picker->periodWheel(), nullptr);
    }
    EXPECT_EQ(std::pair(start->hour(), start->minute()), std::pair(std::int64_t{9}, std::int64_t{1}));
    // The 24-hour wheel starts at 0, so its row index is the hour itself; on the 12-hour clock the
    // same time is 7 PM.
    EXPECT_EQ(end->hourWheel()->index(), 19) << "the 24-hour wheel shows the stored hour";
}

TEST(SettingsView, MenusShowWhatIsStoredAndStoreTheChosenEntry)
{
    SettingsScreenRig rig;
    auto gym = alarmAt(7, 30);
    // Looks like markup on purpose: the menu has to show the tags as typed, not render them as
    // bold.
    gym.label = "<b>Gym</b>";
    rig.state->addAlarm(gym);
    rig.writer->setIdleGuardEnabled(true);
    rig.open();

    auto* ringLimit = rig.find<ui::SettingsMenu>("ringLimit");
    ASSERT_TRUE(ringLimit);
    EXPECT_EQ(ringLimit->menu()->currentText(), QStringLiteral("15 min")) << "absent shows 15";
    // Emits the signal a user's choice would send; setting the current index from code does not
    // emit it. The entry at index 4 stores 0, which differs from the 15 shown when nothing is
    // stored.
    ringLimit->menu()->activated(4);
    EXPECT_EQ(rig.state->settings().ringLimitMinutes, 0);

    auto* alarmMenu = rig.find<ui::SettingsMenu>("idleGuardAlarm");
    ASSERT_TRUE(alarmMenu);
    EXPECT_EQ(alarmMenu->menu()->itemText(1), QStringLiteral("7:30 AM \u00b7 <b>Gym</b>")) << "plain text";
    // Index 0 is the entry that names no alarm, so the only alarm stands at 1. Choosing 0 below
    // clears the stored id.
    EXPECT_EQ(alarmMenu->menu()->currentIndex(), 1);
    alarmMenu->menu()->activated(0);
    EXPECT_FALSE(rig.state->settings().idleGuard->alarmID);
}

TEST(SettingsView, TheLidGuardSwitchShowsTheInstallationAndThenItsOptions)
{
    SettingsScreenRig rig;
    // Makes the first click start an installation, which stays pending until the test finishes it.
    // That leaves time to look at the screen in between.
    rig.installer.installed = false;
    rig.open();
    auto* lidSwitch = rig.find<ui::DOVSwitchRow>("lidGuard");
    auto* lead = rig.find<ui::SettingsStepper>("overnightLeadHours");
    ASSERT_TRUE(lidSwitch && lead);
    // The block around the stepper is checked separately, because the stepper can be hidden on its
    // own while the other options show.
    QWidget* options = lead->parentWidget();

    clickSwitch(lidSwitch);
    ASSERT_EQ(rig.installer.pending.size(), 1u);
    EXPECT_TRUE(lidSwitch->isOn()) << "on while installing";
    EXPECT_FALSE(lidSwitch->isEnabled());
    EXPECT_FALSE(options->isVisibleTo(rig.view.get()));

    // Only now is the setting stored and the switch usable again. The options appear, but the
    // overnight lead stays hidden because overnight is not on.
    rig.installer.finish(std::nullopt, true);
    EXPECT_EQ(rig.state->settings().lidGuardEnabled, true);
    EXPECT_TRUE(lidSwitch->isEnabled());
    EXPECT_TRUE(options->isVisibleTo(rig.view.get()));
    EXPECT_FALSE(lead->isVisibleTo(rig.view.get())) << "Standard: no overnight lead";

    clickSwitch(lidSwitch);
    EXPECT_EQ(rig.state->settings().lidGuardEnabled, false);
    EXPECT_FALSE(lidSwitch->isOn());
    EXPECT_FALSE(options->isVisibleTo(rig.view.get()));
}

TEST(SettingsView, ScreenshotsOfTheWholeScreen)
{
    SettingsScreenRig rig;
    rig.open();
    const QImage defaults = rig.renderWhole();
    savePng(defaults, QStringLiteral("settings-defaults.png"));
    // The view was opened 760 high, so a height above 900 shows that it grew to fit the column.
    EXPECT_GT(defaults.height(), 900);

    auto gym = alarmAt(7, 30);
    gym.label = "Gym";
    rig.state->addAlarm(gym);
    rig.state->addAlarm(alarmAt(6, 45));
    // From here on, settings that reveal further rows are turned on while the screen is open, so
    // the second picture has to come out taller than the first.
    rig.lidGuard->setAutomaticEnabled(true);
    rig.lidGuard->setOvernightEnabled(true);
    rig.writer->setIdleGuardEnabled(true);
    rig.writer->setSoundEffects(false);
    rig.writer->setVolumeFloor(0.29);
    EXPECT_EQ(rig.find<ui::SettingsStepper>("overnightLeadHours")->label()->text(),
              QStringLiteral("Start 12 h before the alarm"));
    const QImage configured = rig.renderWhole();
    savePng(configured, QStringLiteral("settings-configured.png"));
    EXPECT_GT(configured.height(), defaults.height()) << "the Idle Guard's blocks and the lid guard's rows";
}

// Scrolled at the window sizes of small laptops, the cards fade out under the
// header instead of ending at a hard edge with their titles cut in half.
TEST(SettingsView, ScrolledCardsFadeOutUnderTheHeader)
{
    for (const QSize size : {QSize(1280, 800), QSize(1366, 768)}) {
        SettingsScreenRig rig;
        rig.open();
        // The host takes the view over, so rig.view is null from here on and the view is looked up
        // again through the host. Being declared after the rig, the host is destroyed first, and
        // the view with it, while the state it uses is still there.
        ui::uitest::RootBackdrop host(rig.view.release());
        host.resize(size);
        host.setAttribute(Qt::WA_DontShowOnScreen);
        host.show();
        QApplication::processEvents();
        auto* view = host.findChild<ui::SettingsView*>();
        ui::uitest::expectContentFadesUnderTheTop(
            host, *view->scrollArea(), 120,
            QStringLiteral("settings-scrolled-%1x%2").arg(size.width()).arg(size.height()));
    }
}

// Scrolled with the wheel from top to bottom, the page moves on over every
// slider and menu and no stored value changes but the Idle Guard's hours: a
// notch over one of its time wheels turns that wheel by one row. The floor
// slider takes the wheel only once the user has put it in focus.
TEST(SettingsView, TheWheelTurnsTheTimeWheelsAndScrollsThePageOverItsOtherControls)
{
    for (const QSize size : {QSize(1280, 800), QSize(1366, 768)}) {
        SCOPED_TRACE(size.width());
        SettingsScreenRig rig;
        rig.state->addAlarm(alarmAt(7, 30));
        rig.lidGuard->setAutomaticEnabled(true);
        rig.lidGuard->setOvernightEnabled(true);
        rig.writer->setIdleGuardEnabled(true);
        rig.open();
        rig.view->resize(size);
        QApplication::processEvents();
        // A copy, so the wheel's changes to the state don't reach it and it can be compared
        // against afterwards.
        const Settings before = rig.state->settings();
        const ui::uitest::WheelWalk walk = ui::uitest::wheelDownTheWholePageOverItsControls(*rig.view->scrollArea());
        EXPECT_GE(walk.controls, 10) << "the floor slider, three menus and the time wheels";
        EXPECT_EQ(walk.timeWheels.size(), 6u) << "hour, minute and AM/PM of the Idle Guard's start and end";
        // Lets timers due within the next second run before the wheels and the stored settings are
        // read.
        rig.time.advance(std::chrono::seconds(1));
        ui::uitest::expectEachTimeWheelOneRowOn(walk);
        Settings after = rig.state->settings();
        const IdleGuardConfig guard = after.idleGuardConfig();
        const IdleGuardConfig guardBefore = before.idleGuardConfig();
        EXPECT_NE(std::pair(guard.startHour, guard.startMinute),
                  std::pair(guardBefore.startHour, guardBefore.startMinute));
        EXPECT_NE(std::pair(guard.endHour, guard.endMinute), std::pair(guardBefore.endHour, guardBefore.endMinute));
        // Puts back only the four hour and minute fields the wheels may change, then compares
        // everything. A threshold moved from 30 to 35 by a stray notch would survive this and fail
        // the comparison.
        IdleGuardConfig restored = guard;
        restored.startHour = guardBefore.startHour;
        restored.startMinute = guardBefore.startMinute;
        restored.endHour = guardBefore.endHour;
        restored.endMinute = guardBefore.endMinute;
        after.idleGuard = restored;
        EXPECT_EQ(after, before) << "a setting beside the Idle Guard's hours changed";
        for (auto* menu : rig.view->findChildren<QComboBox*>())
            EXPECT_NE(menu->focusPolicy(), Qt::WheelFocus) << "the wheel itself never focuses a menu";

        auto* floor = rig.find<QSlider>("volumeFloor");
        rig.view->scrollArea()->ensureWidgetVisible(floor);
        // A widget gets keyboard focus only in the active window, so without this the slider would
        // not have it and the assertion below would stop the test.
        QApplication::setActiveWindow(rig.view.get());
        floor->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(floor->hasFocus());
        ui::uitest::wheelDownAt(floor, floor->rect().center());
        EXPECT_LT(rig.state->settings().volumeFloor, before.volumeFloor) << "in focus, the slider takes the wheel";
    }
}

// The screen at a small laptop's size inside the main window's backdrop.
struct SettingsAtSize {
    // Opens the screen as the host is constructed, so whatever open() reads must be set on the rig
    // beforehand. Until the release in the body, both the rig and the host would delete the view.
    explicit SettingsAtSize(SettingsScreenRig& rig, QSize size) : host(&rig.open())
    {
        static_cast<void>(rig.view.release()); // the host owns it now
        host.resize(size);
        host.setAttribute(Qt::WA_DontShowOnScreen);
        host.show();
        QApplication::processEvents();
        view = host.findChild<ui::SettingsView*>();
    }
    // Scrolls the widget into view, with 160 pixels kept free above and below it where the page
    // allows, and draws the whole host. Positions in the returned image are therefore host
    // coordinates. The size is added to the name: "update-failed" becomes
    // "update-failed-1280x800".
    QImage shoot(QWidget* shown, const QString& name)
    {
        view->scrollArea()->ensureWidgetVisible(shown, 0, 160);
        QApplication::processEvents();
        QImage image(host.size(), QImage::Format_ARGB32_Premultiplied);
        host.render(&image);
        savePng(image, QStringLiteral("%1-%2x%3").arg(name).arg(host.width()).arg(host.height()));
        return image;
    }
    ui::uitest::RootBackdrop host;
    ui::SettingsView* view = nullptr;
};

// Where the Idle Guard's window wraps onto two rows, the end's time wheels
// stand right under the start's.
TEST(SettingsView, TheIdleGuardWindowsEndLinesUpUnderItsStart)
{
    for (const QSize size : {QSize(1280, 800), QSize(1366, 768)}) {
        SettingsScreenRig rig;
        rig.state->addAlarm(alarmAt(7, 30));
        rig.writer->setIdleGuardEnabled(true);
        SettingsAtSize screen(rig, size);
        auto* start = screen.view->findChild<ui::WheelTimePicker*>(QStringLiteral("idleWindowStart"));
        auto* end = screen.view->findChild<ui::WheelTimePicker*>(QStringLiteral("idleWindowEnd"));
        ASSERT_TRUE(start && end);
        screen.shoot(end, QStringLiteral("idle-window"));
        // Both positions are taken relative to the view, so how far the page is scrolled shifts
        // them equally and does not affect the comparison.
        const QPoint startAt = start->mapTo(screen.view, QPoint(0, 0));
        const QPoint endAt = end->mapTo(screen.view, QPoint(0, 0));
        // Side by side, both pickers would have the same y and comparing their x would say nothing
        // about wrapping, so the test stops here in that case.
        ASSERT_GT(endAt.y(), startAt.y()) << "two 12-hour pickers wrap at " << size.width();
        EXPECT_EQ(endAt.x(), startAt.x()) << size.width();
    }
}

// "Check now" on the screen at a small laptop's size: "Checking…", then the
// outcome with its time, though the start-up check's failure was never shown.
TEST(SettingsView, CheckNowShowsThatItRanAtTheSizesOfSmallLaptops)
{
    for (const QSize size : {QSize(1280, 800), QSize(1366, 768)}) {
        SettingsScreenRig rig;
        // Declared before the screen, so that it outlives the view that reads it, and set on the
        // rig before the screen opens. It has already failed by then, which stands for the
        // start-up check.
        FakeUpdateStatus updates;
        updates.failed = true;
        rig.updates = &updates;
        SettingsAtSize screen(rig, size);
        auto* row = screen.view->findChild<ui::UpdateRow*>(QStringLiteral("updateRow"));
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->statusLabel()->text().isEmpty()) << "the start-up check's failure is not shown";
        screen.shoot(row, QStringLiteral("update-before"));
        row->checkButton()->click();
        screen.shoot(row, QStringLiteral("update-checking"));
        // Taking the picture processes events but does not move virtual time, so "Checking…" is
        // still shown. Advancing by exactly its minimum time is what lets the outcome replace it.
        EXPECT_EQ(row->statusLabel()->text(), QStringLiteral("Checking…"));
        rig.time.advance(ui::UpdateRow::checkingShownAtLeast);
        const QImage after = screen.shoot(row, QStringLiteral("update-failed"));
        // Only the beginning is compared, because the time of the check follows it.
        EXPECT_TRUE(row->statusLabel()->text().startsWith(QStringLiteral("Couldn't check for updates at ")));
        // Mapped to the host because the picture is of the host. The assertion below also keeps
        // the pixel reads inside the image.
        const QRect status(row->statusLabel()->mapTo(&screen.host, QPoint(0, 0)), row->statusLabel()->size());
        ASSERT_TRUE(screen.host.rect().contains(status)) << "the whole line is in view";
        // Takes the brightest grey along the middle row of the label. The right text alone would
        // not prove that it can be seen: a line that is covered or faded out leaves only dark
        // pixels, well under 120 of 255.
        int brightest = 0;
        for (int x = status.left(); x < status.right(); ++x)
            brightest = std::max(brightest, qGray(after.pixel(x, status.center().y())));
        EXPECT_GT(brightest, 120) << "the outcome is drawn";
    }
}

} // namespace
} // namespace quellora::testing
