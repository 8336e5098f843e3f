/*
 * Follows the update chip in the home screen's top bar from an offer through installing to a
 * withdrawn offer. The tests change a fake update status and call announce() to make a chip that
 * is already on screen take the change up. Label, tooltip and enabled state are checked right
 * after that, while growing in and shrinking away take time and are waited for.
 */
#include "HomeFixture.h"
#include "support/fakes/FakeUpdateStatus.h"
#include "ui/home/HomeTopBar.h"
#include "ui/home/UpdateChip.h"
#include "../Gallery.h"

#include <QDir>
#include <QTextDocumentFragment>
#include <QTest>

#include <gtest/gtest.h>

using namespace quellora;
using namespace quellora::ui;
using namespace quellora::ui::uitest;

namespace {

class UpdateChipTest : public ::testing::Test {
protected:
    // Hands the fake to the fixture before the screen is asked for. An offer set before this call
    // is therefore on the chip without announce().
    UpdateChip* chip()
    {
        fixture.updates = &updates;
        return fixture.shown().findChild<HomeTopBar*>()->updateChip();
    }

    void savePng(const QString& name)
    {
        QWidget* bar = fixture.shown().findChild<HomeTopBar*>();
        QImage image(fixture.shown().size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        fixture.shown().render(&image);
        // Keeps the top bar and a strip of 14 pixels below it, over the full width.
        gallery::keep(image.copy(QRect(QPoint(0, 0), QSize(image.width(), bar->height() + 14))),
                      QStringLiteral("updatechip-") + name);
    }

    HomeFixture fixture;
    FakeUpdateStatus updates;
};

// The tooltip as the user reads it.
QString shownTip(const QWidget* widget)
{
    // Going through HTML undoes escaping, so escaped angle brackets come back as typed, while real
    // tags would be missing from the plain text.
    return QTextDocumentFragment::fromHtml(widget->toolTip()).toPlainText();
}

bool waitFor(const std::function<bool()>& done)
{
    // Runs the event loop while waiting, which lets transitions advance; gives false if `done`
    // still fails after 5 seconds.
    return QTest::qWaitFor(done, 5000);
}

TEST_F(UpdateChipTest, AbsentWithoutAnOfferOrWithoutTheSelfUpdate)
{
    updates.answered = true;
    EXPECT_TRUE(chip()->isHidden());

    // The fixture's `updates` is left unset here, unlike above, where a status is present but
    // holds no offer.
    HomeFixture noUpdates;
    EXPECT_TRUE(noUpdates.shown().findChild<HomeTopBar*>()->updateChip()->isHidden());
}

TEST_F(UpdateChipTest, AnOfferGrowsInLeftOfTheButtonsAndInstallsWhenPressed)
{
    UpdateChip* updateChip = chip();
    updates.offerVersion("1.4");
    updates.announce();
    ASSERT_TRUE(updateChip->isVisible());
    // The position and height below are read once the chip has fully grown in.
    ASSERT_TRUE(waitFor([&] { return updateChip->presence() == 1.0; }));

    EXPECT_EQ(updateChip->label(), QStringLiteral("Update to 1.4"));
    EXPECT_EQ(shownTip(updateChip), QStringLiteral("Install Quellora 1.4. It restarts on its own."));
    const HomeTopBar* bar = fixture.dashboard->findChild<HomeTopBar*>();
    EXPECT_LT(updateChip->geometry().right(), bar->statsButton()->geometry().left());
    EXPECT_EQ(updateChip->height(), 30);
    savePng(QStringLiteral("home-update-offer.png"));

    QTest::mouseClick(updateChip, Qt::LeftButton);
    EXPECT_EQ(updates.installs, 1);
}

TEST_F(UpdateChipTest, WhileInstallingItSpinsAndTakesNoPress)
{
    // The second argument is the text shown for the version, as the label below proves.
    updates.offerVersion("1.4", "1.4 (23)");
    UpdateChip* updateChip = chip();
    ASSERT_TRUE(updateChip->isVisible());
    EXPECT_EQ(updateChip->label(), QStringLiteral("Update to 1.4 (23)"));

    // What the feed names is shown as it is, never read as markup.
    updates.offerVersion("<b>1.5</b>");
    updates.announce();
    EXPECT_EQ(updateChip->label(), QStringLiteral("Update to <b>1.5</b>"));
    EXPECT_EQ(shownTip(updateChip), QStringLiteral("Install Quellora <b>1.5</b>. It restarts on its own."));

    updates.installing = true;
    updates.announce();
    EXPECT_EQ(updateChip->label(), QStringLiteral("Updating…"));
    EXPECT_FALSE(updateChip->isEnabled());
    QTest::mouseClick(updateChip, Qt::LeftButton);
    EXPECT_EQ(updates.installs, 0);
    savePng(QStringLiteral("home-update-installing.png"));
}

TEST_F(UpdateChipTest, AWithdrawnOfferShrinksAwayAndFreesItsPlace)
{
    updates.offerVersion("1.4");
    UpdateChip* updateChip = chip();
    ASSERT_TRUE(updateChip->isVisible());

    updates.offer.reset();
    updates.announce();
    // Right after the announcement the chip still has to be there; hiding it at once would skip
    // the transition.
    EXPECT_TRUE(updateChip->isVisible()) << "it leaves with a transition";
    EXPECT_TRUE(waitFor([&] { return updateChip->isHidden(); }));
    EXPECT_EQ(updateChip->presence(), 0.0);
}

} // namespace
