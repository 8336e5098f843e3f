#include "GallerySupport.h"
#include "RootBackdrop.h"
#include "ScrollFadeProbe.h"
#include "core/shell/Router.h"
#include "support/Calendars.h"
#include "ui/design/Button.h"
#include "ui/design/Dov.h"
#include "ui/design/HomeSky.h"
#include "ui/design/SlimScrollBarStyle.h"
#include "ui/design/StepExplainer.h"
#include "ui/onboarding/OnboardingView.h"
#include "ui/shell/AboutBox.h"
#include "ui/shell/KitAlert.h"
#include "ui/shell/RootBackground.h"
#include "ui/stats/HistoryCard.h"
#include "ui/stats/StatsView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace quellora::ui {
namespace {

int channelDistance(const QColor& a, const QColor& b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

QImage shoot(QWidget& widget, QSize size, const QString& name)
{
    widget.resize(size);
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
    QApplication::processEvents();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image);
    image.save(uitest::galleryPath(name));
    return image;
}

// The statistics of one wake-up, on 18 March 2026.
struct OneWakeUpStats {
    Router router;
    const Calendar calendar = testing::berlin();
    const testing::VirtualTime time{testing::local(calendar, 2026, 3, 18, 10, 0)};
    StatsInput input;

    OneWakeUpStats()
    {
        input.garden.currentStreak = 1;
        input.garden.totalWakeUps = 1;
        input.wakeHistory.push_back(testing::local(calendar, 2026, 3, 17, 7, 0));
    }
    StatsView* make()
    {
        return new StatsView(
            router, time, [this] { return input; }, nullptr, calendar);
    }
};

// The statistics at the window sizes people use: the backdrop's warm glow
// runs on under the header into the scroll area, and the scroll bar is the
// kit's slim one.
TEST(NewcomerScreens, StatisticsGlowRunsOnAndTheScrollBarIsSlim)
{
    OneWakeUpStats stats;
    for (const QSize size : {QSize(1280, 800), QSize(1920, 1080)}) {
        StatsView* view = stats.make();
        uitest::RootBackdrop host(view);
        const QImage image =
            shoot(host, size, QStringLiteral("newcomer-stats-%1x%2").arg(size.width()).arg(size.height()));
        auto* scroll = view->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        const int top = scroll->mapTo(&host, QPoint(0, 0)).y();
        // Near the top right, where the glow is strongest, clear of the cards.
        const int x = size.width() - 60;
        EXPECT_LE(channelDistance(image.pixelColor(x, top - 2), image.pixelColor(x, top + 2)), 3)
            << "no hard edge where the scroll area begins at " << size.width();
        EXPECT_GT(channelDistance(image.pixelColor(x, top + 2), DOV::C::bgWindow), 3) << "the glow shows there";

        QScrollBar* bar = scroll->verticalScrollBar();
        EXPECT_NE(dynamic_cast<SlimScrollBarStyle*>(bar->style()), nullptr);
        if (bar->isVisible()) {
            EXPECT_EQ(bar->width(), SlimScrollBarStyle::extent);
            const QPoint handle = bar->mapTo(&host, QPoint(bar->width() / 2, bar->height() / 20 + 4));
            const QPoint track = bar->mapTo(&host, QPoint(bar->width() / 2, bar->height() - 4));
            EXPECT_GT(qGray(image.pixel(handle)), qGray(image.pixel(track)) + 20)
                << "the handle, light on the clear track";
        }
    }
}

// The slim bar's parts: no arrow buttons, the handle takes the drags, the
// track the page steps.
TEST(NewcomerScreens, TheSlimScrollBarHasNoArrowsAndItsHandleIsWhereItIsDrawn)
{
    QScrollArea area;
    auto* tall = new QWidget;
    tall->setMinimumHeight(2000);
    area.setWidget(tall);
    SlimScrollBarStyle::apply(area.verticalScrollBar());
    area.resize(300, 400);
    area.setAttribute(Qt::WA_DontShowOnScreen);
    area.show();
    QApplication::processEvents();
    QScrollBar* bar = area.verticalScrollBar();
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.pageStep = bar->pageStep();
    option.sliderPosition = bar->value();
    option.rect = bar->rect();
    QStyle* style = bar->style();
    EXPECT_TRUE(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar).isEmpty());
    EXPECT_TRUE(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, bar).isEmpty());
    const QRect handle = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    EXPECT_EQ(handle.top(), 0);
    EXPECT_NEAR(handle.height(), bar->height() * bar->pageStep() / (bar->maximum() + bar->pageStep()), 2);
    EXPECT_EQ(style->hitTestComplexControl(QStyle::CC_ScrollBar, &option, handle.center(), bar),
              QStyle::SC_ScrollBarSlider);
    EXPECT_EQ(style->hitTestComplexControl(QStyle::CC_ScrollBar, &option, QPoint(5, bar->height() - 2), bar),
              QStyle::SC_ScrollBarAddPage);
    option.sliderPosition = bar->maximum();
    EXPECT_EQ(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar).bottom(),
              bar->height() - 1);
}

// A window of the kit offers no minimise or maximise button and keeps its size.
void expectPlainDialogFrame(const QDialog& dialog)
{
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)) << "only the buttons asked for";
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

TEST(NewcomerScreens, TheAboutBoxIsOneCardWithoutMinimiseOrMaximise)
{
    AboutBox about(QStringLiteral("1.4"));
    about.fitToContent();
    const QImage image = shoot(about, about.size(), QStringLiteral("newcomer-about"));
    expectPlainDialogFrame(about);
    EXPECT_EQ(about.versionText(), QStringLiteral("Version 1.4"));
    // The window's dark backdrop, not a light stock dialog.
    EXPECT_LT(qGray(image.pixel(4, about.height() - 4)), 70);
    // The window is the card: no darker square frame around a rounded card.
    const int middle = about.height() / 2;
    EXPECT_LE(channelDistance(image.pixelColor(3, middle), image.pixelColor(40, middle)), 3);
    // The logo's warm mark at the top of the card.
    auto* logo = about.findChild<QWidget*>(QStringLiteral("aboutLogo"));
    ASSERT_NE(logo, nullptr);
    const QColor mark = image.pixelColor(logo->mapTo(&about, QPoint(logo->width() / 2, logo->height() / 4)));
    EXPECT_GT(mark.red(), 180);
    EXPECT_GT(mark.red(), mark.blue() + 40);
    // The OK button's glow has room below it.
    DOVButton* ok = about.closeButton();
    const QPoint below = ok->mapTo(&about, QPoint(ok->width() / 2, ok->height() + 8));
    ASSERT_LT(below.y(), about.height());
    const QColor glow = image.pixelColor(below);
    EXPECT_GT(glow.red(), glow.blue() + 8) << "warm under the button";
}

// The About box's OK is its default: Return and Enter press it as Space
// does, from the moment the box opens. Its size is fixed before it is first
// shown, so the window manager is never told it could be resized.
TEST(NewcomerScreens, TheAboutBoxClosesWithReturnAndIsFixedFromTheStart)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape}) {
        QWidget main;
        main.setAttribute(Qt::WA_DontShowOnScreen);
        main.show();
        AboutBox about(QStringLiteral("1.4"), &main);
        EXPECT_EQ(about.minimumSize(), about.maximumSize()) << "before it is shown";
        EXPECT_TRUE(about.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
        about.setAttribute(Qt::WA_DontShowOnScreen);
        about.open();
        QApplication::setActiveWindow(&about);
        QApplication::processEvents();
        ASSERT_TRUE(about.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), about.closeButton()) << "the highlighted OK has the focus";
        // Delivered as the window system does: to the focus widget.
        QTest::keyClick(static_cast<QWidget*>(nullptr), key);
        EXPECT_FALSE(about.isVisible()) << "key " << key;
        EXPECT_EQ(about.result(), key == Qt::Key_Escape ? QDialog::Rejected : QDialog::Accepted) << "key " << key;
    }
}

// The delete question as the home screen asks it: drawn with the kit, its
// whole title on the window and on the card, Return pressing the first button
// and Escape or the window's close button the cancel one, as before.
TEST(NewcomerScreens, AlertsAreKitWindowsWithTheirWholeTitle)
{
    const QString title = QStringLiteral("Delete this alarm?");
    KitAlert alert(title);
    alert.setMessage(QStringLiteral("7:30 AM \u00B7 Run will be removed."));
    DOVButton* remove = alert.addButton(QStringLiteral("Delete"), KitAlert::Role::destructive);
    DOVButton* cancel = alert.addButton(QStringLiteral("Cancel"), KitAlert::Role::cancel);
    alert.setAttribute(Qt::WA_DontShowOnScreen);
    alert.open();
    QApplication::processEvents();
    expectPlainDialogFrame(alert);
    EXPECT_EQ(alert.windowTitle(), title);
    EXPECT_LT(cancel->x(), remove->x()) << "cancel first, the action at the end";

    // Not elided: the headline holds the whole title on one line, and the
    // window is wide enough for a title bar to show it with the program's
    // name and its close button (a 15-pixel bold title font, 120 pixels of buttons and edges).
    QLabel* headline = alert.titleLabel();
    EXPECT_EQ(headline->text(), title);
    EXPECT_LE(headline->fontMetrics().horizontalAdvance(title), headline->contentsRect().width());
    QFont barFont = QApplication::font();
    barFont.setPixelSize(15);
    barFont.setBold(true);
    EXPECT_GE(alert.width(), QFontMetrics(barFont).horizontalAdvance(title + QStringLiteral(" \u2014 Quellora")) + 120);

    const QImage image = shoot(alert, alert.size(), QStringLiteral("newcomer-delete-alert"));
    EXPECT_LT(qGray(image.pixel(4, alert.height() - 4)), 70) << "dark, not a light system box";
    int brightest = 0;
    for (int x = 0; x < headline->width(); ++x)
        brightest = std::max(brightest, qGray(image.pixel(headline->mapTo(&alert, QPoint(x, headline->height() / 2)))));
    EXPECT_GT(brightest, 200) << "the title in white";

    struct Case {
        Qt::Key key;
        DOVButton* pressed;
    };
    for (const Case& c : {Case{Qt::Key_Return, remove}, Case{Qt::Key_Enter, remove}, Case{Qt::Key_Escape, cancel}}) {
        KitAlert again(title);
        DOVButton* first = again.addButton(QStringLiteral("Delete"), KitAlert::Role::destructive);
        DOVButton* second = again.addButton(QStringLiteral("Cancel"), KitAlert::Role::cancel);
        again.setAttribute(Qt::WA_DontShowOnScreen);
        again.open();
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &again, c.key);
        EXPECT_FALSE(again.isVisible());
        EXPECT_EQ(again.clickedButton(), c.pressed == remove ? first : second) << c.key;
        EXPECT_EQ(again.result(), c.pressed == remove ? QDialog::Accepted : QDialog::Rejected);
    }
    // The window's close button answers "Cancel"; a notice with no buttons offers "OK", which Escape presses.
    KitAlert closed(title);
    closed.addButton(QStringLiteral("Delete"), KitAlert::Role::destructive);
    DOVButton* keep = closed.addButton(QStringLiteral("Cancel"), KitAlert::Role::cancel);
    closed.setAttribute(Qt::WA_DontShowOnScreen);
    closed.open();
    closed.close();
    EXPECT_EQ(closed.clickedButton(), keep);
    KitAlert notice(QStringLiteral("Couldn't check for updates"));
    notice.setAttribute(Qt::WA_DontShowOnScreen);
    notice.open();
    QApplication::processEvents();
    ASSERT_EQ(notice.buttons().size(), 1);
    EXPECT_EQ(notice.buttons().front()->text(), QStringLiteral("OK"));
    QTest::keyClick(&notice, Qt::Key_Escape);
    EXPECT_EQ(notice.clickedButton(), notice.buttons().front());
}

// The last onboarding page, over the pale daytime sky: "Back" and "Maybe
// later" are dark where white ones vanished.
TEST(NewcomerScreens, OnboardingControlsReadOnTheDaytimeSky)
{
    for (const QSize size : {QSize(1280, 800), QSize(1920, 1080)}) {
        OnboardingView view(OnboardingView::Services{.hasLid = false});
        view.resize(size);
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.show();
        QApplication::processEvents();
        for (int page = 0; page < 4; ++page) {
            QTest::mouseClick(view.continueButton(), Qt::LeftButton);
            view.settle();
        }
        view.settle();
        QApplication::processEvents();
        const QImage image =
            shoot(view, size, QStringLiteral("newcomer-onboarding-%1x%2").arg(size.width()).arg(size.height()));
        QWidget* back = view.backButton();
        const QColor plate = image.pixelColor(back->mapTo(&view, QPoint(6, back->height() / 2)));
        EXPECT_LT(qGray(plate.rgb()), 110) << "the Back button's plate is dark at " << size.width();
        QWidget* later = view.laterButton();
        int darkest = 255;
        for (int x = 0; x < later->width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(later->mapTo(&view, QPoint(x, later->height() / 2)))));
        EXPECT_LT(darkest, 110) << "\"Maybe later\" in dark text";
        const QPoint belowLater = later->mapTo(&view, QPoint(later->width() / 2, later->height() + 4));
        EXPECT_GT(qGray(image.pixel(belowLater)), 150) << "over the pale sky";
    }
}

// A disabled button fades back: "Asked" after the weather was asked for.
TEST(NewcomerScreens, ADisabledButtonLooksDisabled)
{
    auto paint = [](bool enabled) {
        DOVButton button(QStringLiteral("Asked"), DOVButton::Style::secondary);
        button.setEnabled(enabled);
        button.resize(button.sizeHint());
        QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(DOV::C::bgWindow);
        button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        int brightest = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                brightest = std::max(brightest, qGray(image.pixel(x, y)));
        return brightest;
    };
    const int enabled = paint(true);
    const int disabled = paint(false);
    EXPECT_GT(enabled, 200) << "white text";
    EXPECT_LT(disabled, enabled * 0.6);
}

// Part way into the day the daytime layer fades as one: under the sun's glow
// the sky is what the whole day picture gives at that strength, not the glow
// laid separately over an already faded blue.
TEST(NewcomerScreens, TheDaytimeSkyFadesAsOneLayer)
{
    const QSize size(400, 300);
    auto sky = [&](HomeClock::Sky levels) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        paintHomeSkyStill(painter, levels, QRectF(QPointF(0, 0), QSizeF(size)));
        return image;
    };
    const QImage before = sky({0.6, 0});
    const QImage day = sky({0, 1});
    const QImage half = sky({0.6, 0.5});
    for (const QPoint at : {QPoint(200, 290), QPoint(20, 150), QPoint(200, 10)}) {
        const QColor a = before.pixelColor(at);
        const QColor b = day.pixelColor(at);
        const QColor mixed((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
        EXPECT_LE(channelDistance(half.pixelColor(at), mixed), 2) << at.x() << "," << at.y();
    }
}

// Scrolled, the statistics fade out under the header instead of ending at a
// hard edge: in the main window's content (1080 x 700, as on 1280 x 800 and
// 1366 x 768 displays) and in a window as wide as those displays.
TEST(NewcomerScreens, ScrolledStatisticsFadeOutUnderTheHeader)
{
    OneWakeUpStats stats;
    for (const QSize size : {QSize(1080, 700), QSize(1280, 700), QSize(1366, 680)}) {
        StatsView* view = stats.make();
        uitest::RootBackdrop host(view);
        host.resize(size);
        host.setAttribute(Qt::WA_DontShowOnScreen);
        host.show();
        QApplication::processEvents();
        // The year's months make the screen taller than the window.
        auto* history = view->findChild<HistoryCard*>();
        ASSERT_NE(history, nullptr);
        history->chooseRange(stats::HistoryRange::year);
        QApplication::processEvents();
        auto* scroll = view->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        uitest::expectContentFadesUnderTheTop(
            host, *scroll, 90, QStringLiteral("newcomer-stats-scrolled-%1x%2").arg(size.width()).arg(size.height()));
    }
}

// Every onboarding page at the sizes of small laptops: the current page's dot
// is the dawn sun's gold on all five, the main button's glow runs out softly
// around it on the dark pages, and the chevron of "Sound off › It still
// rings" reads on its card.
TEST(NewcomerScreens, OnboardingDotsGlowAndChevronRead)
{
    const auto warmth = [](const QColor& c) { return c.red() - c.blue(); };
    for (const QSize size : {QSize(1280, 800), QSize(1366, 768)}) {
        OnboardingView view(OnboardingView::Services{.hasLid = false});
        view.resize(size);
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.show();
        QApplication::processEvents();
        for (int page = 0; page <= 4; ++page) {
            SCOPED_TRACE(
                QStringLiteral("page %1 at %2x%3").arg(page + 1).arg(size.width()).arg(size.height()).toStdString());
            if (page > 0)
                QTest::mouseClick(view.continueButton(), Qt::LeftButton);
            view.settle();
            QApplication::processEvents();
            const QImage image = shoot(
                view, size,
                QStringLiteral("newcomer-onboarding-page%1-%2x%3").arg(page + 1).arg(size.width()).arg(size.height()));

            auto* dots = view.findChild<QWidget*>(QStringLiteral("onboardingDots"));
            ASSERT_NE(dots, nullptr);
            const QColor dot = image.pixelColor(dots->mapTo(&view, QPoint(page * 15 + 4, 4)));
            EXPECT_GT(dot.red(), 200);
            EXPECT_GT(dot.green(), 160);
            EXPECT_GT(warmth(dot), 80) << "the current dot is gold";
            // The others are white at 35 % on every page, the daylight ones
            // included: lighter than the sky just beside the row, never dark.
            const QColor sky = image.pixelColor(dots->mapTo(&view, QPoint(-12, 4)));
            for (int other = 0; other <= 4; ++other) {
                if (other == page)
                    continue;
                const QColor plain = image.pixelColor(dots->mapTo(&view, QPoint(other * 15 + 4, 4)));
                const QColor expected = QColor::fromRgbF(sky.redF() * 0.65f + 0.35f, sky.greenF() * 0.65f + 0.35f,
                                                         sky.blueF() * 0.65f + 0.35f);
                EXPECT_LE(channelDistance(plain, expected), 12) << "dot " << other + 1;
            }

            DOVButton* next = view.continueButton();
            if (page == 0) {
                // On the dark first page the glow shows beside and below the button.
                const QColor clear =
                    image.pixelColor(next->mapTo(&view, QPoint(next->width() + 120, next->height() / 2)));
                const QColor right =
                    image.pixelColor(next->mapTo(&view, QPoint(next->width() + 4, next->height() / 2 + 6)));
                const QColor below =
                    image.pixelColor(next->mapTo(&view, QPoint(next->width() / 2, next->height() + 6)));
                EXPECT_GT(warmth(right), warmth(clear) + 10) << "glow at the right edge";
                EXPECT_GT(warmth(below), warmth(clear) + 10) << "glow under the bottom edge";
            }
            if (page == 2) {
                auto* explainer = view.findChild<StepExplainer*>();
                ASSERT_NE(explainer, nullptr);
                const QRectF chevron = explainer->chevronRect(1);
                int brightest = 0;
                for (qreal y = chevron.top(); y < chevron.bottom(); ++y)
                    for (qreal x = chevron.left(); x < chevron.right(); ++x)
                        brightest =
                            std::max(brightest, qGray(image.pixel(explainer->mapTo(&view, QPointF(x, y).toPoint()))));
                EXPECT_GT(brightest, 170) << "the chevron between the steps";
            }
        }
    }
}

} // namespace
} // namespace quellora::ui
