/*
 * Drives the whole alarm editor through its own widgets, with recording services and a clock the
 * tests move by hand. Clicks, keys and wheel notches go in; the tests then read the texts on
 * screen, the controller's draft and the ordered list of service calls. Most edits should show in
 * the draft alone, while saving, deleting, previewing and closing show as calls. Widgets must be
 * shown before their visibility is asked, and a window made active before its keys are tried. Some
 * tests also keep pictures for the gallery.
 */
#include "ui/editor/AlarmEditorView.h"
#include "../Gallery.h"
#include "../WheelOverControls.h"
#include "core/shell/Router.h"
#include "support/VirtualTime.h"
#include "support/fakes/RecordingEditorServices.h"
#include "ui/design/Button.h"
#include "ui/design/SelectChip.h"
#include "ui/design/Stepper.h"
#include "ui/design/SwitchRow.h"
#include "ui/design/Toggle.h"
#include "ui/design/WeekdayPicker.h"
#include "ui/editor/EditorControls.h"
#include "ui/editor/MissionsSection.h"
#include "ui/editor/RepeatSection.h"
#include "ui/editor/SoundSection.h"
#include "ui/editor/TimeSection.h"
#include "ui/editor/VideoRow.h"
#include "ui/editor/WakeStyleSection.h"
#include "ui/editor/WheelColumn.h"
#include "ui/editor/WheelTimePicker.h"
#include "ui/shell/KitAlert.h"
#include "ui/shell/NavHeader.h"
#include "ui/shell/RootView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

namespace quellora::ui {
namespace {

using testing::RecordingEditorServices;
using Calls = std::vector<std::string>;

// An editor together with what it works on. The view is declared last and so destroyed first,
// which lets the calls it makes while closing land in a recorder that is still alive.
struct Editor {
    explicit Editor(Alarm alarm, bool use24Hour = false, AlarmEditorView::FilePicker picker = {})
    {
        // Set before the view is built, so the view meets the right clock form from its first look
        // at the services.
        services.use24Hour = use24Hour;
        view = std::make_unique<AlarmEditorView>(
            AlarmEditorView::Services{services, router, time, time, std::move(picker)}, std::move(alarm));
        // Tall enough to show the cards without a short window's scrolling. The show() matters to
        // the tests: isVisible() is false for every child of a window that is not shown.
        view->resize(980, 1180);
        view->show();
    }
    RecordingEditorServices services;
    Router router;
    // A fixed start, 3000 hours after the clock's epoch, keeps the runs independent of the real
    // time. Nothing timed on this clock happens until a test moves it.
    testing::VirtualTime time{TimePoint{} + std::chrono::hours(3000)};
    std::unique_ptr<AlarmEditorView> view;
};

// Starts from transparent pixels, so a place the widget does not paint stays transparent and can
// be told from a painted one.
QImage render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    widget.render(&painter);
    return image;
}

void savePng(QWidget& widget, const QString& name)
{
    // The layouts catch up with the last change, as they would on screen.
    QApplication::processEvents();
    gallery::keep(render(widget), QStringLiteral("editor-") + name);
}

// Clicks the switch inside the row, so the change takes the same path as a user's click and the
// row's listeners hear of it.
void toggle(DOVSwitchRow* row) { row->toggle()->click(); }

TEST(AlarmEditorView, ANewAlarmReadsAsNewAndSavesWithReturn)
{
    Editor e(Alarm{});
    EXPECT_EQ(e.view->header()->title(), QStringLiteral("New alarm"));
    EXPECT_FALSE(e.view->deleteButton()->isVisible());
    EXPECT_EQ(e.view->saveButton()->text(), QStringLiteral("Save alarm"));
    EXPECT_EQ(e.view->previewButton()->toolTip(), QStringLiteral("Try the wake screen with this sound and mission"));
    EXPECT_EQ(e.view->previewButton()->symbol(), QStringLiteral("play.fill"));
    // The measure is a button with the same kind of label but no symbol; the preview button must
    // ask for more width than that.
    EXPECT_GT(e.view->previewButton()->sizeHint().width(), DOVButton(QStringLiteral("Preview"),
                                                                     DOVButton::Style::secondary).sizeHint().width())
        << "the symbol takes its room before the label";
    // Qt matches key shortcuts against the active window, so the view is made active before a key
    // is sent to one of its fields.
    QApplication::setActiveWindow(e.view.get());
    QTest::keyClick(e.view->timeSection()->labelField(), Qt::Key_Return);
    // A new alarm is saved through an add, and the preview is stopped both before and after it.
    // The whole list is compared, so an extra or misplaced call fails too.
    EXPECT_EQ(e.services.calls, (Calls{"sound on", "stop preview", "add enabled", "stop preview"}));
    // Moves the route elsewhere first, so the dashboard found after runPending() must come from
    // work the save left waiting on the clock.
    e.router.go(AppRoute::settings());
    e.time.runPending();
    EXPECT_EQ(e.router.route().kind(), AppRoute::Kind::dashboard) << "home only after the click is done";
}

TEST(AlarmEditorView, EscapeCancelsAndTheDeleteDialogAsksFirst)
{
    Alarm stored;
    stored.isEnabled = false;
    Editor e(stored);
    // The view was built before the services listed this alarm. An edit that changes nothing makes
    // it look again, and the title, the Save text and the Delete button then follow from the alarm
    // being stored already.
    e.services.alarms = {stored};
    e.view->controller().edit([](Alarm&) {});
    EXPECT_EQ(e.view->header()->title(), QStringLiteral("Edit alarm"));
    EXPECT_EQ(e.view->saveButton()->text(), QStringLiteral("Save changes"));
    EXPECT_TRUE(e.view->deleteButton()->isVisible());
    EXPECT_EQ(e.view->deleteButton()->toolTip(), QStringLiteral("Delete this alarm"));

    e.view->deleteButton()->click();
    KitAlert* box = e.view->deleteConfirmation();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), QStringLiteral("Delete this alarm?"));
    for (DOVButton* button : box->buttons())
        if (button->text() == QStringLiteral("Cancel"))
            button->click();
    EXPECT_EQ(e.view->deleteConfirmation(), nullptr);
    EXPECT_TRUE(e.services.calls.empty()) << "cancel in the dialog deletes nothing";

    // Cancel closed the first dialog, so the deletion is asked for again. The confirming button is
    // found by its object name, which has to stay as it is for this test.
    e.view->deleteButton()->click();
    e.view->deleteConfirmation()->findChild<DOVButton*>(QStringLiteral("confirmDelete"))->click();
    EXPECT_EQ(e.services.calls, (Calls{"delete", "stop preview"}));

    // Emptied so that the calls Escape makes stand alone in the list.
    e.services.calls.clear();
    QApplication::setActiveWindow(e.view.get());
    QTest::keyClick(e.view->timeSection()->labelField(), Qt::Key_Escape);
    EXPECT_EQ(e.services.calls, (Calls{"stop preview"}));
    // Destroying the view makes a call of its own, even after Escape has already stopped the
    // preview.
    e.view.reset();
    EXPECT_EQ(e.services.calls, (Calls{"stop preview", "stop preview"})) << "closing stops the preview again";
}

TEST(AlarmEditorView, TimeAndRepeatCardsChangeOnlyTheDraft)
{
    Editor e(Alarm{});
    auto* time = e.view->timeSection();
    EXPECT_FALSE(time->picker()->uses24Hour());
    // A new alarm stands at 7 in the morning, so one row down on the AM/PM wheel gives 7 + 12 =
    // 19. The draft keeps the hour in 24-hour form whichever form is shown.
    QTest::keyClick(time->picker()->periodWheel(), Qt::Key_Down);
    EXPECT_EQ(e.view->controller().draft().hour, 19);
    // Typed markup must reach the draft letter for letter.
    QTest::keyClicks(time->labelField(), QStringLiteral("<b>Gym</b>"));
    EXPECT_EQ(e.view->controller().draft().label, "<b>Gym</b>");

    auto* repeat = e.view->repeatSection();
    // Collects the titles of all selected chips, so comparing the list also proves that no second
    // chip is lit.
    const auto selected = [&] {
        QStringList titles;
        for (auto* chip : repeat->chips())
            if (chip->isSelected())
                titles << chip->text();
        return titles;
    };
    EXPECT_EQ(selected(), QStringList{QStringLiteral("Once")});
    // The picker draws its days itself, so each is clicked at the middle of its rectangle. With
    // days 0 to 4 chosen one by one, the chip of the matching preset lights up without being
    // clicked.
    for (int day = 0; day < 5; ++day)
        QTest::mouseClick(repeat->days(), Qt::LeftButton, {}, repeat->days()->dayRect(day).center().toPoint());
    EXPECT_EQ(selected(), QStringList{QStringLiteral("Weekdays")});
    // A sixth day makes a set that no preset stands for, so no chip may stay selected.
    QTest::mouseClick(repeat->days(), Qt::LeftButton, {}, repeat->days()->dayRect(5).center().toPoint());
    EXPECT_TRUE(selected().isEmpty());
    // The chips work the other way as well: the third selects all seven days, and the fourth
    // empties the set, which is how an alarm that rings once is kept.
    repeat->chips()[2]->click();
    EXPECT_EQ(repeat->days()->selection().size(), 7u);
    repeat->chips()[3]->click();
    EXPECT_TRUE(e.view->controller().draft().repeatDays.empty());
    // None of these edits may reach the services before a save.
    EXPECT_TRUE(e.services.calls.empty());
}

TEST(AlarmEditorView, MissionsWakeStyleAndSnoozeFollowTheirRules)
{
    Editor e(Alarm{});
    auto* missions = e.view->missionsSection();
    // With no mission chosen the hint takes the place of the list; the first choice swaps them and
    // brings out the difficulty.
    EXPECT_TRUE(missions->hint()->isVisible());
    EXPECT_FALSE(missions->list()->isVisible());
    missions->chips()[0]->click();
    missions->chips()[1]->click();
    EXPECT_FALSE(missions->hint()->isVisible());
    EXPECT_TRUE(missions->difficulty()->isVisible());
    EXPECT_EQ(missions->difficultyLabel()->text(), QStringLiteral("Easy"));
    missions->difficultySlider()->setValue(5);
    EXPECT_EQ(missions->difficultyLabel()->text(), QStringLiteral("Brutal"));
    // Rows replaced by an earlier change may still wait for their deferred deletion, and
    // findChild() would find those too. Sending the deletions now leaves the current rows. Qt does
    // not carry them out in an ordinary processEvents() call made outside an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* first = missions->list()->findChild<QWidget*>(QStringLiteral("missionRow1"));
    ASSERT_NE(first, nullptr);
    auto buttons = first->findChildren<IconButton*>();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_FALSE(buttons[0]->isEnabled()) << "no move up on the first row";
    // The second button moves the row down, so math and typing change places. The single mission
    // field follows the head of the list and becomes typing with it.
    buttons[1]->click();
    EXPECT_EQ(e.view->controller().draft().missions, (std::vector<MissionType>{MissionType::typing, MissionType::math}));
    EXPECT_EQ(e.view->controller().draft().mission, MissionType::typing);

    auto* wake = e.view->wakeStyleSection();
    EXPECT_FALSE(wake->gentleLead()->isVisible());
    toggle(wake->gentle());
    EXPECT_TRUE(wake->gentleLead()->isVisible());
    EXPECT_EQ(wake->gentleLead()->label()->text(), QStringLiteral("Start 5 min before"));
    // These two checks exclude each other: turning on the second switches the first off, and the
    // captions follow.
    toggle(wake->hardcoreCheck());
    toggle(wake->awakeCheck());
    EXPECT_FALSE(wake->hardcoreCheck()->isOn());
    EXPECT_TRUE(wake->awakeCaption()->isVisible());
    EXPECT_FALSE(wake->hardcoreCaption()->isVisible());
    // Turning this on selects the first length, so there is a choice from the start; the third
    // chip stands for 15 minutes.
    toggle(wake->prayer());
    EXPECT_TRUE(wake->prayerChips()[0]->isSelected());
    wake->prayerChips()[2]->click();
    EXPECT_EQ(e.view->controller().draft().prayerMinutes, 15);

    auto* snooze = e.view->snoozeSection();
    EXPECT_EQ(snooze->limit()->label()->text(), QStringLiteral("Max 3 snoozes"));
    // Three steps down from 3 reach 0, which is shown as no limit at all and is the bottom of the
    // range.
    for (int i = 0; i < 3; ++i)
        snooze->limit()->decrement()->click();
    EXPECT_EQ(snooze->limit()->label()->text(), QStringLiteral("Unlimited snoozes"));
    EXPECT_FALSE(snooze->limit()->decrement()->isEnabled()) << "no step below none";
    // Switching snooze off hides its minutes but does not lose them: they read 5 again once it is
    // back on.
    toggle(snooze->allow());
    EXPECT_FALSE(snooze->minutes()->isVisible());
    toggle(snooze->allow());
    EXPECT_EQ(snooze->minutes()->label()->text(), QStringLiteral("Snooze for 5 min"));
}

TEST(AlarmEditorView, SoundCardShowsImportsErrorsAndPreviews)
{
    // Declared before the editor because the picker below holds a reference to it for as long as
    // the editor lives.
    std::vector<std::string> picks = {"/x/big.mp3", "/x/Morning Song.mp3"};
    // Stands in for the file dialog: each click on the custom chip takes the next path, and with
    // none left it answers as a cancelled dialog does.
    Editor e(Alarm{}, false, [&](QWidget*) -> std::optional<std::string> {
        if (picks.empty())
            return std::nullopt;
        auto next = picks.front();
        picks.erase(picks.begin());
        return next;
    });
    // The outcome of each import is laid down by path: the first file is refused with a message,
    // the second gives a stored file name and a title.
    e.services.imports.emplace("/x/big.mp3", Result<ManagedSoundLibrary::ImportedSound>::failure(
                                                 "This audio file is too large. Choose a file under 100 MB."));
    e.services.imports.emplace("/x/Morning Song.mp3",
                               ManagedSoundLibrary::ImportedSound{"abc.mp3", "<i>Morning Song</i>"});
    auto* sound = e.view->soundSection();
    EXPECT_TRUE(sound->toneChips()[1]->isSelected()) << "Radar";
    EXPECT_EQ(sound->percentage()->text(), QStringLiteral("85%"));
    EXPECT_EQ(sound->customChip()->text(), QStringLiteral("Custom file\u2026"));
    EXPECT_FALSE(sound->importError()->isVisible());

    sound->customChip()->click();
    EXPECT_TRUE(sound->importError()->isVisible());
    EXPECT_EQ(sound->importError()->text(), QStringLiteral("This audio file is too large. Choose a file under 100 MB."));
    // A failed import leaves the tone chosen before it in place.
    EXPECT_TRUE(sound->toneChips()[1]->isSelected());

    // A successful import clears the earlier error, and the title goes on the chip with its markup
    // unread.
    sound->customChip()->click();
    EXPECT_EQ(sound->customChip()->text(), QStringLiteral("<i>Morning Song</i>"));
    EXPECT_FALSE(sound->importError()->isVisible());
    EXPECT_EQ(sound->noticeText()->text(),
              QStringLiteral("Saved inside Quellora, so you can delete the original file."));
    EXPECT_EQ(sound->noticeText()->textFormat(), Qt::PlainText);
    EXPECT_EQ(e.services.calls.back(), "preview radar 0.800000");
    // The import starts a preview by itself, so the button already offers to stop it.
    EXPECT_EQ(sound->playButton()->symbol(), QStringLiteral("stop.circle.fill"));
    savePng(*e.view, QStringLiteral("editor-custom-sound.png"));

    sound->customChip()->click(); // cancelled dialog
    EXPECT_EQ(sound->customChip()->text(), QStringLiteral("<i>Morning Song</i>"));
    // The slider counts in thousandths: 300 is shown as 30% and reaches the running preview as
    // 0.3, with no restart needed.
    sound->volumeSlider()->setValue(300);
    EXPECT_EQ(sound->percentage()->text(), QStringLiteral("30%"));
    EXPECT_FLOAT_EQ(e.services.previewVolume, 0.3f);
    sound->playButton()->click();
    EXPECT_EQ(sound->playButton()->symbol(), QStringLiteral("play.circle.fill"));
    // Picking a tone previews it at once at the volume set above, and the notice about the
    // imported file goes away.
    sound->toneChips()[4]->click();
    EXPECT_EQ(e.services.calls.back(), "preview siren 0.300000");
    EXPECT_FALSE(sound->notice()->isVisible());
    // The editor closes without a save, so the copy made by the import belongs to no alarm and is
    // deleted.
    e.view.reset();
    EXPECT_EQ(e.services.calls.back(), "delete file abc.mp3");
}

TEST(AlarmEditorView, TheVideoRowTakesALinkShowsItsTitleAsTextAndFallsBackToATone)
{
    Editor e(Alarm{});
    auto* sound = e.view->soundSection();
    EXPECT_FALSE(sound->videoRow()->isVisible());
    // Choosing the video opens its row and takes the selection from the tone.
    sound->videoChip()->click();
    auto* row = sound->videoRow();
    EXPECT_TRUE(row->isVisible());
    EXPECT_TRUE(sound->videoChip()->isSelected());
    EXPECT_FALSE(sound->toneChips()[1]->isSelected());
    EXPECT_EQ(row->linkField()->placeholderText(), QStringLiteral("Paste a YouTube link"));
    EXPECT_TRUE(row->notice()->text().contains(QStringLiteral("href=\"https://www.youtube.com/t/terms\"")));

    // Half-typed text draws no complaint; the error waits for Return.
    QTest::keyClicks(row->linkField(), QStringLiteral("nope"));
    EXPECT_FALSE(row->linkError()->isVisible());
    QTest::keyClick(row->linkField(), Qt::Key_Return);
    EXPECT_TRUE(row->linkError()->isVisible());
    EXPECT_EQ(row->linkError()->text(), QStringLiteral("Not a YouTube video link."));
    // The old text has to go first, since typing adds to the field. A complete link is then
    // accepted as it is typed, without Return, and the field gives way to the title.
    row->linkField()->clear();
    QTest::keyClicks(row->linkField(), QStringLiteral("https://youtu.be/dQw4w9WgXcQ"));
    EXPECT_FALSE(row->linkField()->isVisible());
    EXPECT_FALSE(row->linkError()->isVisible());
    EXPECT_EQ(row->title()->text(), QStringLiteral("YouTube video"));
    // The lookup is recorded with its callback and not answered, so the general title shows until
    // the test calls the callback with a real one.
    ASSERT_EQ(e.services.titleLookups.size(), 1u);
    e.services.titleLookups[0].second(std::string("<img src=x> Sunrise"));
    EXPECT_EQ(row->title()->text(), QStringLiteral("<img src=x> Sunrise"));
    EXPECT_EQ(row->title()->textFormat(), Qt::PlainText);

    // The signal is sent directly because Qt emits activated() for a user's choice, not when code
    // sets the index.
    row->fallback()->activated(3);
    EXPECT_EQ(e.services.calls.back(), "preview beacon 0.850000");
    savePng(*e.view, QStringLiteral("editor-video.png"));
    // Going back to the link field also drops the video from the draft, so a link given up cannot
    // be saved.
    row->changeButton()->click();
    EXPECT_TRUE(row->linkField()->isVisible());
    EXPECT_FALSE(e.view->controller().draft().youtubeVideoID);
    sound->toneChips()[0]->click();
    EXPECT_FALSE(row->isVisible());
}

TEST(AlarmEditorView, ReturnInTheLinkFieldChecksTheLinkAndSavesNothing)
{
    Editor e(Alarm{});
    e.view->soundSection()->videoChip()->click();
    auto* row = e.view->soundSection()->videoRow();
    QApplication::setActiveWindow(e.view.get());
    QTest::keyClicks(row->linkField(), QStringLiteral("nope"));
    // Opening the video row may have made calls of its own; they are cleared so that an empty list
    // speaks for the Return key alone.
    e.services.calls.clear();
    QTest::keyClick(row->linkField(), Qt::Key_Return);
    EXPECT_TRUE(row->linkError()->isVisible());
    EXPECT_TRUE(e.services.calls.empty()) << "Return answers the link, not the Save button";
    QTest::keyClick(e.view->timeSection()->labelField(), Qt::Key_Return);
    EXPECT_EQ(e.services.calls.front(), "sound on") << "elsewhere Return still saves";
}

TEST(AlarmEditorView, PicturesInBothClockForms)
{
    Alarm alarm;
    alarm.hour = 18;
    alarm.minute = 45;
    alarm.label = "Gym";
    alarm.repeatDays = workWeekdays();
    alarm.missions = std::vector<MissionType>{MissionType::math, MissionType::aim};
    alarm.mission = MissionType::math;
    alarm.gentleWake = true;
    alarm.prayerMinutes = 10;
    Editor twelve(alarm, false);
    const QImage picture = render(*twelve.view);
    savePng(*twelve.view, QStringLiteral("editor-12h.png"));
    Editor twentyFour(alarm, true);
    savePng(*twentyFour.view, QStringLiteral("editor-24h.png"));
    // Evening hour 18 sits on the second row of the AM/PM wheel, index 1, and on row 18 of the
    // 24-hour wheel, whose rows count from 0.
    EXPECT_EQ(twelve.view->timeSection()->picker()->periodWheel()->index(), 1);
    EXPECT_EQ(twentyFour.view->timeSection()->picker()->hourWheel()->index(), 18);
    EXPECT_NE(picture.pixelColor(picture.width() / 2, 10), QColor(Qt::transparent)) << "the sky fills the screen";

    // A short window scrolls: the sky still shows behind the cards and the
    // scroll bar keeps the platform's own look.
    twelve.view->resize(980, 640);
    // The new size is laid out first; until then the scroll bar's visibility would tell of the
    // tall window.
    QApplication::processEvents();
    auto* scroll = twelve.view->findChild<QScrollArea*>(QStringLiteral("editorScroll"));
    ASSERT_NE(scroll, nullptr);
    ASSERT_TRUE(scroll->verticalScrollBar()->isVisible());
    const QImage shortPicture = render(*twelve.view);
    savePng(*twelve.view, QStringLiteral("editor-12h-scrolling.png"));
    const QColor window = twelve.view->palette().color(QPalette::Window);
    // The same point near the left edge is read in both pictures, so a fill that appears just when
    // the page scrolls is caught too.
    for (const QImage* image : {&picture, &shortPicture})
        EXPECT_NE(image->pixelColor(12, 320), window) << "no fill behind the cards";
    EXPECT_FALSE(scroll->verticalScrollBar()->testAttribute(Qt::WA_StyleSheetTarget))
        << "the scroll bar is not restyled";
}

// Opened from the home screen's "+", whose button goes with the home screen,
// a new alarm answers Escape and Return at once: while it still slides in,
// before any click inside it.
TEST(AlarmEditorView, ANewAlarmTakesTheCancelAndDefaultKeysAsItSlidesIn)
{
    // A key and the full list of calls it must lead to.
    struct Case {
        Qt::Key key;
        Calls calls;
    };
    // Two window sizes with two keys each make four runs, and each builds its own window, services
    // and router so that no calls carry over.
    for (const QSize size : {QSize(1280, 800), QSize(1366, 768)}) {
        for (const Case& c : {Case{Qt::Key_Escape, Calls{"stop preview"}},
                              Case{Qt::Key_Return, Calls{"sound on", "stop preview", "add enabled", "stop preview"}}}) {
            SCOPED_TRACE(size.width());
            RecordingEditorServices services;
            Router router;
            testing::VirtualTime time{TimePoint{} + std::chrono::hours(3000)};
            // Builds the screen for each route: the real editor for its own route, and for the
            // others a bare home page whose one button opens a new alarm. The services, router and
            // clock are declared above the root so that they outlive it.
            RootView root(router, [&](const AppRoute& route, QWidget* parent) -> QWidget* {
                if (route.kind() == AppRoute::Kind::editor)
                    return new AlarmEditorView(AlarmEditorView::Services{services, router, time, time, {}}, Alarm{},
                                               parent);
                auto* home = new QWidget(parent);
                auto* plus = new QPushButton(QStringLiteral("+"), home);
                plus->setObjectName(QStringLiteral("plus"));
                // The button is also the context of the connection, so the connection ends when
                // the home screen is destroyed.
                QObject::connect(plus, &QPushButton::clicked, plus,
                                 [&router] { router.go(AppRoute::editor(Alarm{})); });
                return home;
            });
            root.resize(size);
            root.setAttribute(Qt::WA_DontShowOnScreen);
            root.show();
            QApplication::processEvents();
            QApplication::setActiveWindow(&root);
            auto* plus = root.currentScreen()->findChild<QPushButton*>(QStringLiteral("plus"));
            ASSERT_NE(plus, nullptr);
            QTest::mouseClick(plus, Qt::LeftButton);
            // Without this check the key could arrive after the slide, and the test would pass
            // without trying the early moment.
            ASSERT_TRUE(root.isTransitioning()) << "the editor slides in";
            // One picture for each size is enough, and it is taken before the key can close the
            // editor.
            if (c.key == Qt::Key_Escape)
                gallery::keep(render(root),
                              QStringLiteral("editor-new-from-plus-%1x%2").arg(size.width()).arg(size.height()));
            // Delivered as the window system does: to the focus widget, else the window.
            QTest::keyClick(static_cast<QWidget*>(nullptr), c.key);
            EXPECT_EQ(services.calls, c.calls) << "key " << c.key;
            // Ends the slide before the root goes out of scope.
            root.finishTransition();
        }
    }
}

// Scrolled with the wheel from top to bottom in a short window, the editor's
// page moves on over its sliders and menus and changes none of them; a notch
// over a time wheel turns that wheel by one row instead, and the draft takes
// the new time.
TEST(AlarmEditorView, TheWheelTurnsTheTimeWheelsAndScrollsThePageOverItsOtherControls)
{
    for (const QSize size : {QSize(1280, 800), QSize(1366, 768)}) {
        SCOPED_TRACE(size.width());
        Alarm alarm;
        // At 6:59 a notch on each wheel shows that they turn apart: the hour goes from 6 to 7 and
        // the minute from 59 to 00. Were the minute to carry over, the hour would end at 8.
        alarm.hour = 6;
        alarm.minute = 59;
        // The difficulty slider shows once a mission is chosen, and the walk needs it as one of
        // its controls.
        alarm.missions = std::vector<MissionType>{MissionType::math};
        alarm.mission = MissionType::math;
        // The 24-hour form has no AM/PM wheel, which leaves the two time wheels counted below.
        Editor e(alarm, true);
        e.view->resize(size);
        QApplication::processEvents();
        const Alarm before = e.view->controller().draft();
        auto* scroll = e.view->findChild<QScrollArea*>(QStringLiteral("editorScroll"));
        ASSERT_NE(scroll, nullptr);
        const uitest::WheelWalk walk = uitest::wheelDownTheWholePageOverItsControls(*scroll);
        EXPECT_GE(walk.controls, 4) << "the time wheels, the volume and the difficulty";
        EXPECT_EQ(walk.timeWheels.size(), 2u) << "the hour and the minute";
        // The clock stands still by itself, so whatever the wheels time on it gets a second to
        // finish before their rows are checked.
        e.time.advance(std::chrono::seconds(1));
        uitest::expectEachTimeWheelOneRowOn(walk);
        scroll->verticalScrollBar()->setValue(0);
        QApplication::processEvents();
        gallery::keep(render(*e.view),
                      QStringLiteral("editor-wheels-turned-%1x%2").arg(size.width()).arg(size.height()));
        Alarm after = e.view->controller().draft();
        EXPECT_EQ(after.hour, 7);
        EXPECT_EQ(after.minute, 0) << "one row on from 59 is 00";
        // With the old time put back, one comparison of the whole alarm covers its other fields,
        // including those no control here shows.
        after.hour = before.hour;
        after.minute = before.minute;
        EXPECT_EQ(after, before) << "a value beside the time changed";
    }
}

} // namespace
} // namespace quellora::ui
