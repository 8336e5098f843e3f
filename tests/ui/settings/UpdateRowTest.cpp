#include "ui/settings/AboutSections.h"

#include "support/VirtualTime.h"
#include "support/fakes/FakeUpdateStatus.h"
#include "ui/settings/SettingsControls.h"
#include "ui/settings/UpdateRow.h"
#include "ui/shell/RootBackground.h"
#include "../Gallery.h"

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
    ui::AboutSection& open(update::UpdateStatus* status)
    {
        section = std::make_unique<ui::AboutSection>([](const std::string&) {}, status, &time);
        section->resize(520, section->sizeHint().height());
        section->show();
        QApplication::processEvents();
        return *section;
    }

    ui::UpdateRow* row() const { return section->findChild<ui::UpdateRow*>(QStringLiteral("updateRow")); }
    bool shows(const QWidget* widget) const { return widget && widget->isVisibleTo(section.get()); }

    void savePng(const QString& name)
    {
        section->resize(520, section->sizeHint().height());
        QApplication::processEvents();
        QImage image(section->size() + QSize(32, 32), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        ui::paintRootBackground(painter, QRectF(image.rect()));
        section->render(&painter, QPoint(16, 16), {}, QWidget::DrawChildren);
        painter.end();
        gallery::keep(image, QStringLiteral("updaterow-") + name);
    }

    VirtualTime time{TimePoint(std::chrono::milliseconds(1740981600000))};
    FakeUpdateStatus updates;
    std::unique_ptr<ui::AboutSection> section;
};

TEST_F(UpdateRowTest, LeftOutWithoutAFeedOrWithoutTheSelfUpdate)
{
    updates.feed = false;
    open(&updates);
    ASSERT_NE(row(), nullptr);
    EXPECT_FALSE(shows(row()));

    // A feed that turns up later brings the row in.
    updates.feed = true;
    updates.announce();
    EXPECT_TRUE(shows(row()));

    open(nullptr);
    EXPECT_EQ(row(), nullptr);
}

TEST_F(UpdateRowTest, StatusFollowsTheChecksAndCheckNowAsksWithTheClocksTime)
{
    open(&updates);
    ui::UpdateRow* updateRow = row();
    ASSERT_TRUE(shows(updateRow));
    EXPECT_FALSE(shows(updateRow->offerLabel()));
    EXPECT_TRUE(updateRow->statusLabel()->text().isEmpty());
    ASSERT_TRUE(updateRow->checkButton()->isEnabled());
    savePng(QStringLiteral("about-never-answered.png"));

    QTest::mouseClick(updateRow->checkButton(), Qt::LeftButton);
    ASSERT_EQ(updates.checks.size(), 1u);
    EXPECT_EQ(updates.checks.front(), time.now());

    struct Case {
        bool checking;
        bool answered; // ever
        bool failed;   // the last check
        QString status;
    };
    const QString failure = QStringLiteral("Couldn't check for updates. Check your connection and try again.");
    for (const Case& c :
         {Case{true, false, false, QStringLiteral("Checking…")},
          Case{false, false, true, failure}, // no network: the row says so
          Case{true, false, true, QStringLiteral("Checking…")}, Case{false, true, false, QStringLiteral("Up to date.")},
          Case{false, true, true, failure}}) { // an earlier answer is not this check's
        updates.checking = c.checking;
        updates.answered = c.answered;
        updates.failed = c.failed;
        updates.announce();
        EXPECT_EQ(updateRow->statusLabel()->text(), c.status) << c.checking << c.answered << c.failed;
        EXPECT_EQ(updateRow->checkButton()->isEnabled(), !c.checking) << c.checking << c.answered;
        if (c.status == failure && !c.answered)
            savePng(QStringLiteral("about-check-failed.png"));
    }
    updates.failed = false;
    updates.announce();
    savePng(QStringLiteral("about-up-to-date.png"));
}

TEST_F(UpdateRowTest, AnOfferShowsItsVersionAndInstallsUntilTheInstallRuns)
{
    updates.answered = true;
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
    EXPECT_EQ(updateRow->offerLabel()->textFormat(), Qt::PlainText);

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
