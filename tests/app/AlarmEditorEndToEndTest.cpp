/*
 * Drives the alarm editor end to end against a real engine whose data folder is a temporary
 * directory and whose clock is virtual. The fixture sets the environment, starts the engine and
 * builds screens; a test then opens the editor for a route, works its widgets, and leaves. Saved
 * results are read back from the state file and the sound folder on disk, not from objects in
 * memory. Pending work runs on the virtual clock, so leave() has to come between a save or delete
 * and the reading of the files.
 */
#include "app/EngineEnvironment.h"
#include "app/Screens.h"
#include "core/editor/EditorServices.h"
#include "core/shell/Router.h"
#include "support/VirtualTime.h"
#include "support/qt/ScopedEnv.h"
#include "ui/design/Button.h"
#include "ui/design/SelectChip.h"
#include "ui/editor/AlarmEditorView.h"
#include "ui/editor/AlarmRow.h"
#include "ui/editor/SoundSection.h"
#include "ui/editor/TimeSection.h"
#include "ui/editor/WheelColumn.h"
#include "ui/editor/WheelTimePicker.h"
#include "ui/home/DashboardView.h"
#include "ui/shell/KitAlert.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace quellora::app {
namespace {

using quellora::testing::ScopedEnv;

namespace fs = std::filesystem;

// 2026-03-02 05:00:00 UTC, a Monday.
constexpr TimePoint editorStart{Millis(1'772'427'600'000)};

// The program's own editor on its own store, as the running program builds it.
class EngineEnvironmentTestEditor : public ::testing::Test {
protected:
    // The order matters: the data folder and time zone are set before the engine is built, so it
    // starts on the temporary store. The screens take references to the router, the engine and the
    // settings, and come last.
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        env.set("XDG_DATA_HOME", home.path().toLocal8Bit());
        env.set("TZ", "UTC");
        shell = std::make_unique<EngineEnvironment>(time, time);
        shell->startEngine();
        time.runPending();
        screens = std::make_unique<Screens>(Screens::Wiring{router, nullptr, *shell, memory, time, time});
    }

    // The route is set first because build() is given the router's current route. The result
    // belongs to view and lasts until leave() or the next open(); it is null when the route builds
    // some other widget.
    ui::AlarmEditorView* open(const Alarm& alarm)
    {
        router.go(AppRoute::editor(alarm));
        view.reset(qobject_cast<ui::AlarmEditorView*>(screens->build(router.route(), nullptr)));
        return view.get();
    }
    // The view goes as the router's home screen replaces it.
    void leave()
    {
        // Runs the work the click left on the virtual clock, which includes going back to the
        // dashboard. The view is dropped after that, so nothing pending meets a deleted editor.
        time.runPending();
        EXPECT_EQ(router.route().kind(), AppRoute::Kind::dashboard);
        view.reset();
    }

    // Reads the file afresh at each call. A file that cannot be opened fails the test and yields
    // an empty array, so the size checks of the callers fail too.
    QJsonArray storedAlarms() const
    {
        QFile file(home.filePath(QStringLiteral("Dovrel/state.json")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("alarms")).toArray();
    }
    std::vector<std::string> soundFiles() const
    {
        // With the error code a folder that does not exist yet gives an empty list instead of an
        // exception, which is what the tests expect before the first import.
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry :
             fs::directory_iterator(home.filePath(QStringLiteral("Dovrel/Sounds")).toStdString(), ignored))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // The order of the members counts: memory takes its path from home, and destruction runs
    // backwards, so the view and the screens go before the router, the engine, the environment
    // variables and the folder.
    QTemporaryDir home;
    ScopedEnv env;
    testing::VirtualTime time{editorStart};
    QSettings memory{home.filePath(QStringLiteral("memory.ini")), QSettings::IniFormat};
    std::unique_ptr<EngineEnvironment> shell;
    Router router;
    std::unique_ptr<Screens> screens;
    std::unique_ptr<ui::AlarmEditorView> view;
};

TEST_F(EngineEnvironmentTestEditor, AnAlarmIsCreatedEditedDuplicatedAndDeletedInTheStateFile)
{
    // Starts disabled on purpose: the stored alarm is expected to be enabled, so saving has to
    // switch it on.
    Alarm fresh;
    fresh.isEnabled = false;
    auto* editor = open(fresh);
    ASSERT_NE(editor, nullptr) << "the editor route shows the editor, not a stand-in";
    // One step up goes from the default hour 7 to 6, the hour expected in the file below.
    QTest::keyClick(editor->timeSection()->picker()->hourWheel(), Qt::Key_Up);
    QTest::keyClicks(editor->timeSection()->labelField(), QStringLiteral("Gym"));
    // What the tray reads when the save is announced: the new alarm already.
    std::optional<std::string> announced;
    // Asks for the next alarm inside the signal, not after it, so a save that announced itself
    // before the schedule was updated would leave the old answer here.
    const Connection heard = shell->stateChanged.connect([&] {
        if (const auto next = shell->nextAlarm(time.now()))
            announced = next->time;
    });
    editor->saveButton()->click();
    EXPECT_EQ(announced, "6:00 AM");
    leave();
    QJsonArray alarms = storedAlarms();
    ASSERT_EQ(alarms.size(), 1);
    QJsonObject stored = alarms[0].toObject();
    EXPECT_EQ(stored.value(QStringLiteral("hour")).toInt(), 6);
    EXPECT_EQ(stored.value(QStringLiteral("label")).toString(), QStringLiteral("Gym"));
    EXPECT_TRUE(stored.value(QStringLiteral("isEnabled")).toBool());

    // Copied from fresh, not from the stored alarm: it has the same id but still the hour 7.
    // Saving it replaces the one entry, so the file goes from 6 back to 7.
    Alarm changed = fresh;
    changed.isEnabled = true;
    editor = open(changed);
    EXPECT_EQ(editor->saveButton()->text(), QStringLiteral("Save changes"));
    editor->timeSection()->labelField()->clear();
    QTest::keyClicks(editor->timeSection()->labelField(), QStringLiteral("Work"));
    editor->saveButton()->click();
    leave();
    alarms = storedAlarms();
    ASSERT_EQ(alarms.size(), 1);
    EXPECT_EQ(alarms[0].toObject().value(QStringLiteral("label")).toString(), QStringLiteral("Work"));
    EXPECT_EQ(alarms[0].toObject().value(QStringLiteral("hour")).toInt(), 7) << "the draft was the route's copy";

    // "Duplicate" from the row of the home screen's alarm list.
    std::unique_ptr<QWidget> dashboard(screens->build(AppRoute::dashboard(), nullptr));
    auto* homeScreen = qobject_cast<ui::DashboardView*>(dashboard.get());
    ASSERT_NE(homeScreen, nullptr);
    homeScreen->showPanel(ui::DashboardView::Panel::alarms);
    const auto rows = dashboard->findChildren<ui::AlarmRow*>();
    ASSERT_EQ(rows.size(), 1);
    // The menu is built without being opened, since an open menu would wait for a person. With a
    // null parent it is owned here.
    std::unique_ptr<QMenu> menu(rows[0]->buildMenu(nullptr));
    QAction* duplicate = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("Duplicate"))
            duplicate = action;
    ASSERT_NE(duplicate, nullptr);
    duplicate->trigger();
    time.runPending();
    alarms = storedAlarms();
    ASSERT_EQ(alarms.size(), 2);
    // The order of the two alarms in the file is left open, so the copy is found as the one whose
    // id differs.
    QJsonObject copy = alarms[0].toObject();
    if (copy.value(QStringLiteral("id")).toString() == QString::fromStdString(changed.id.toString()))
        copy = alarms[1].toObject();
    EXPECT_NE(copy.value(QStringLiteral("id")).toString(), QString::fromStdString(changed.id.toString()));
    EXPECT_EQ(copy.value(QStringLiteral("label")).toString(), QStringLiteral("Work"));
    EXPECT_EQ(copy.value(QStringLiteral("hour")).toInt(), 7);
    // The menu goes before the dashboard, whose row built it.
    menu.reset();
    dashboard.reset();

    editor = open(changed);
    editor->findChild<QAbstractButton*>(QStringLiteral("deleteAlarm"))->click();
    // Deleting takes two clicks: the first opens this confirmation, the second carries it out.
    ui::KitAlert* box = editor->deleteConfirmation();
    ASSERT_NE(box, nullptr);
    box->findChild<QAbstractButton*>(QStringLiteral("confirmDelete"))->click();
    leave();
    alarms = storedAlarms();
    ASSERT_EQ(alarms.size(), 1) << "only the deleted alarm went";
    EXPECT_EQ(alarms[0].toObject().value(QStringLiteral("id")).toString(), copy.value(QStringLiteral("id")).toString());
}

// A WAVE file of 8-bit mono samples.
void writeWav(const fs::path& path, std::uint32_t rate, std::uint64_t frames)
{
    // The header is 44 bytes, and the RIFF size leaves out its first 8, hence 36 plus the data.
    // With one byte per frame the byte rate equals the sample rate. Numbers are written as they
    // lie in memory, which needs a little-endian machine.
    std::ofstream out(path, std::ios::binary);
    const auto put32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto put16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    put32(static_cast<std::uint32_t>(36 + frames));
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate);
    put16(1);
    put16(8);
    out.write("data", 4);
    put32(static_cast<std::uint32_t>(frames));
    const std::vector<char> samples(frames, static_cast<char>(0x60));
    out.write(samples.data(), static_cast<std::streamsize>(samples.size()));
}

TEST_F(EngineEnvironmentTestEditor, ImportsThroughTheSoundCardKeepOnlyWhatIsSaved)
{
    const fs::path picked = fs::path(home.path().toStdString()) / "picked";
    fs::create_directories(picked);
    {
        std::ofstream(picked / "notes.mp3") << "not audio at all";
    }
    // 901 seconds, one more than the 15 minutes allowed, yet only about 7.2 MB, so the length
    // alone can be the reason for refusal.
    writeWav(picked / "long.wav", 8000, 8000ull * 901);
    {
        // Seeking to offset 104,857,600 and writing one byte gives a file one byte over 100 x 1024
        // x 1024 without writing the rest.
        std::ofstream big(picked / "huge.wav", std::ios::binary);
        big.seekp(104'857'601 - 1);
        big.put('\0');
    }
    writeWav(picked / "First Light.wav", 8000, 8000);
    fs::copy_file(fs::path(QUELLORA_FIXTURES_DIR) / "sound" / "stereo-mono-stereo.ogg", picked / "Morning Song.ogg");

    std::vector<fs::path> picks = {picked / "notes.mp3", picked / "long.wav", picked / "huge.wav",
                                   picked / "First Light.wav", picked / "Morning Song.ogg"};
    router.go(AppRoute::editor(Alarm{}));
    auto* services = shell->editorServices();
    ASSERT_NE(services, nullptr);
    // Built by hand instead of through open() so that the file dialog can be replaced by a
    // function. Each call takes the front of picks, so the list needs one entry for every click on
    // the custom chip: three refused and two accepted.
    view = std::make_unique<ui::AlarmEditorView>(
        ui::AlarmEditorView::Services{*services, router, time, time,
                                      [&](QWidget*) -> std::optional<std::string> {
                                          const auto next = picks.front().string();
                                          picks.erase(picks.begin());
                                          return next;
                                      }},
        Alarm{});
    auto* sound = view->soundSection();
    const std::vector<QString> refusals = {
        QStringLiteral("Quellora could not read this audio file. Try MP3, M4A, WAV, or AIFF."),
        QStringLiteral("This audio file is too long. Choose a sound under 15 minutes."),
        QStringLiteral("This audio file is too large. Choose a file under 100 MB."),
    };
    // The refusals are in the order of the first three picks. Each one must leave no file behind
    // and the built-in tone still selected.
    for (const QString& refusal : refusals) {
        sound->customChip()->click();
        EXPECT_EQ(sound->importError()->text(), refusal);
        EXPECT_TRUE(soundFiles().empty());
        EXPECT_TRUE(sound->toneChips()[1]->isSelected());
    }
    sound->customChip()->click();
    EXPECT_EQ(sound->customChip()->text(), QStringLiteral("First Light"));
    sound->customChip()->click();
    EXPECT_EQ(sound->customChip()->text(), QStringLiteral("Morning Song"));
    EXPECT_FALSE(sound->importError()->isVisible());
    // Replacing the first import does not delete its file yet: both stay until the editor closes,
    // when the one not saved goes.
    EXPECT_EQ(soundFiles().size(), 2u);

    view->saveButton()->click();
    leave();
    const auto kept = soundFiles();
    ASSERT_EQ(kept.size(), 1u) << "the replaced import went when the editor closed";
    // The stored alarm must name the very file that was kept, not merely leave one file behind.
    EXPECT_EQ(storedAlarms()[0]
                  .toObject()
                  .value(QStringLiteral("sound"))
                  .toObject()
                  .value(QStringLiteral("managedFilename"))
                  .toString()
                  .toStdString(),
              kept.front());
}

} // namespace
} // namespace quellora::app
