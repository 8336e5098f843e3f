/*
 * Drives the update row of the About section against a fake update status and checks its texts,
 * buttons and visibility. A test sets fields on the fake, builds a section with open(), then
 * changes the fake and calls announce(), on which the row takes up the new state. Clicks travel
 * the other way: the row's requests arrive in the fake's checks and installs. The clock and the
 * timers run on virtual time that the tests move with time.advance(), so time stamps and the
 * shortest display of "Checking…" can be tested exactly. Several states are also kept as pictures.
 */
#include "ui/settings/AboutSections.h"

#include "../Gallery.h"
#include "core/home/HomeRules.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeUpdateStatus.h"
#include "ui/settings/SettingsControls.h"
#include "ui/settings/UpdateRow.h"
#include "ui/shell/RootBackground.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace quellora::testing {
namespace {

class UpdateRowTest : public ::testing::Test {
protected:
    // Replaces the section of an earlier call, so a pointer taken from row() before must be
    // fetched again. A null status leaves the parts empty, and the section is then built without
    // an update row.
    ui::AboutSection& open(update::UpdateStatus* status)
    {
        std::optional<ui::UpdateRowParts> parts;
        if (status)
            parts.emplace(
                ui::UpdateRowParts{.updates = *status, .clock = time, .timers = time, .timeOfDay = [](TimePoint at) {
                                       // Formatting in UTC keeps the expected time stamps the same
                                       // whatever time zone the machine is in.
                                       return QString::fromStdString(home::shortTime(at, true, Calendar::utc()));
                                   }});
        section = std::make_unique<ui::AboutSection>([](const std::string&) {}, std::move(parts));
        section->resize(520, section->sizeHint().height());
        section->show();
        // Lets pending show and layout events run before a test reads or clicks the widgets.
        QApplication::processEvents();
        return *section;
    }

    ui::UpdateRow* row() const { return section->findChild<ui::UpdateRow*>(QStringLiteral("updateRow")); }
    // Visibility is asked relative to the section: a widget counts as shown when neither it nor a
    // parent below the section is hidden. Null counts as not shown, so a missing row needs no
    // check of its own.
    bool shows(const QWidget* widget) const { return widget && widget->isVisibleTo(section.get()); }

    void savePng(const QString& name)
    {
        // The height the section wants can change with the row's state after open(), so it is
        // sized again before drawing.
        section->resize(520, section->sizeHint().height());
        QApplication::processEvents();
        // The extra 32 pixels leave a margin of 16 on each side: a section 520 wide gives an image
        // 552 wide.
        QImage image(section->size() + QSize(32, 32), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        ui::paintRootBackground(painter, QRectF(image.rect()));
        // DrawChildren without DrawWindowBackground keeps the section from painting its own
        // background over the backdrop.
        section->render(&painter, QPoint(16, 16), {}, QWidget::DrawChildren);
        painter.end();
        gallery::keep(image, QStringLiteral("updaterow-") + name);
    }

    // 1740981600 seconds are 20150 whole days and 21600 seconds, so the clock starts at 06:00 UTC,
    // from which the stamps expected below are counted.
    VirtualTime time{TimePoint(std::chrono::milliseconds(1740981600000))};
    FakeUpdateStatus updates;
    // Declared last so that it is destroyed first: its row is wired to the clock and the fake
    // above, which must outlive it.
    std::unique_ptr<ui::AboutSection> section;
};

TEST_F(UpdateRowTest, LeftOutWithoutAFeedOrWithoutTheSelfUpdate)
{
    updates.feed = false;
    open(&updates);
    // Without a feed the row is built but hidden, so it can still hear a later announcement.
    // Without a status, as at the end of this test, there is no row at all.
    ASSERT_NE(row(), nullptr);
    EXPECT_FALSE(shows(row()));

    // A feed that turns up later brings the row in.
    updates.feed = true;
    updates.announce();
    EXPECT_TRUE(shows(row()));

    open(nullptr);
    EXPECT_EQ(row(), nullptr);
}

// Before the user asks, the row shows the program's own checks only as
// "Checking…" and "Up to date.": a start-up check that failed says nothing.
TEST_F(UpdateRowTest, TheProgramsOwnChecksShowNoFailure)
{
    open(&updates);
    ui::UpdateRow* updateRow = row();
    ASSERT_TRUE(shows(updateRow));
    EXPECT_FALSE(shows(updateRow->offerLabel()));
    EXPECT_TRUE(updateRow->statusLabel()->text().isEmpty());
    ASSERT_TRUE(updateRow->checkButton()->isEnabled());
    savePng(QStringLiteral("about-never-answered.png"));

    struct Case {
        bool checking;
        bool answered; // ever
        bool failed;   // the last check
        QString status;
    };
    // The second case is a failure with no answer ever, which stays silent. The last is a failure
    // after an earlier answer, where "Up to date." stays.
    for (const Case& c : {Case{true, false, false, QStringLiteral("Checking…")}, Case{false, false, true, QString()},
                          Case{false, true, false, QStringLiteral("Up to date.")},
                          Case{false, true, true, QStringLiteral("Up to date.")}}) {
        updates.checking = c.checking;
        updates.answered = c.answered;
        updates.failed = c.failed;
        updates.announce();
        EXPECT_EQ(updateRow->statusLabel()->text(), c.status) << c.checking << c.answered << c.failed;
        EXPECT_EQ(updateRow->checkButton()->isEnabled(), !c.checking) << c.checking << c.answered;
    }
    // Showing these states must not make the row ask for a check by itself.
    EXPECT_TRUE(updates.checks.empty());
}

// Every click shows that it ran, even when the answer is the one already
// shown: "Checking…" for a moment however fast the answer, then the outcome
// with the time it came.
TEST_F(UpdateRowTest, CheckNowShowsCheckingThenTheOutcomeWithItsTime)
{
    updates.failed = true; // the start-up check found no network
    open(&updates);
    ui::UpdateRow* updateRow = row();
    QLabel* status = updateRow->statusLabel();
    const QString failedAt = QStringLiteral("Couldn't check for updates at %1. Check your connection and try again.");

    QTest::mouseClick(updateRow->checkButton(), Qt::LeftButton);
    ASSERT_EQ(updates.checks.size(), 1u);
    EXPECT_EQ(updates.checks.front(), time.now());
    // The fake does not report checking yet, so this text and the disabled button come from the
    // click alone.
    EXPECT_EQ(status->text(), QStringLiteral("Checking…"));
    EXPECT_FALSE(updateRow->checkButton()->isEnabled());
    updates.checking = true;
    updates.announce();
    savePng(QStringLiteral("about-checking.png"));
    // Three seconds use up the shortest display time, so the outcome appears with the announcement
    // and no further advance is needed.
    time.advance(std::chrono::seconds(3));
    updates.checking = false;
    updates.announce();
    EXPECT_EQ(status->text(), failedAt.arg(QStringLiteral("06:00")));
    EXPECT_TRUE(updateRow->checkButton()->isEnabled());
    savePng(QStringLiteral("about-check-failed.png"));

    // The same failure five minutes later, answered at once: the click still shows.
    time.advance(std::chrono::minutes(5));
    QTest::mouseClick(updateRow->checkButton(), Qt::LeftButton);
    EXPECT_EQ(status->text(), QStringLiteral("Checking…"));
    // One millisecond short of the limit the text must still stand; the next millisecond reaches
    // the limit exactly and brings the outcome.
    time.advance(ui::UpdateRow::checkingShownAtLeast - std::chrono::milliseconds(1));
    EXPECT_EQ(status->text(), QStringLiteral("Checking…"));
    time.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(status->text(), failedAt.arg(QStringLiteral("06:05")));

    // Answered, and again with the same answer a minute later.
    for (const char* at : {"06:06", "06:07"}) {
        // The clock stood at 06:05:03 at the last click. Those seconds and the display times added
        // since must stay under a minute in total for the stamps to read 06:06 and 06:07.
        time.advance(std::chrono::minutes(1));
        QTest::mouseClick(updateRow->checkButton(), Qt::LeftButton);
        updates.failed = false;
        updates.answered = true;
        updates.announce();
        // The answer is already in, but it is held back until the shortest display time has
        // passed.
        EXPECT_EQ(status->text(), QStringLiteral("Checking…"));
        time.advance(ui::UpdateRow::checkingShownAtLeast);
        EXPECT_EQ(status->text(), QStringLiteral("Up to date. Checked at %1.").arg(QString::fromLatin1(at)));
    }
    savePng(QStringLiteral("about-up-to-date.png"));
    // One request for each click: two that failed and two in the loop.
    EXPECT_EQ(updates.checks.size(), 4u);
}

TEST_F(UpdateRowTest, AnOfferShowsItsVersionAndInstallsUntilTheInstallRuns)
{
    updates.answered = true;
    // The second text is the one the label shows; the call with a single argument further down
    // shows that argument.
    updates.offerVersion("1.4", "1.4 (23)");
    open(&updates);
    ui::UpdateRow* updateRow = row();
    EXPECT_TRUE(shows(updateRow->offerLabel()));
    EXPECT_FALSE(shows(updateRow->checkButton()));
    EXPECT_EQ(updateRow->offerLabel()->text(), QStringLiteral("Version 1.4 (23) is available."));
    ASSERT_TRUE(shows(updateRow->installButton()));
    EXPECT_FALSE(shows(updateRow->installProgress()));
    savePng(QStringLiteral("about-offer.png"));

    QTest::mouseClick(updateRow->installButton(), Qt::LeftButton);
    EXPECT_EQ(updates.installs, 1);

    // What the feed names is shown as it is, never read as markup.
    updates.offerVersion("<b>1.5</b>");
    updates.announce();
    EXPECT_EQ(updateRow->offerLabel()->text(), QStringLiteral("Version <b>1.5</b> is available."));
    // A QLabel left at its default format would guess rich text from the tags and show a bold 1.5.
    EXPECT_EQ(updateRow->offerLabel()->textFormat(), Qt::PlainText);

    // The test plays the running install itself by setting the flag, and the row swaps its button
    // for the progress display on the announcement.
    updates.installing = true;
    updates.announce();
    EXPECT_FALSE(shows(updateRow->installButton()));
    EXPECT_TRUE(shows(updateRow->installProgress()));
    savePng(QStringLiteral("about-installing.png"));

    // A failed install brings the button back.
    updates.installing = false;
    updates.announce();
    EXPECT_TRUE(shows(updateRow->installButton()));
    EXPECT_FALSE(shows(updateRow->installProgress()));
}

} // namespace
} // namespace quellora::testing
