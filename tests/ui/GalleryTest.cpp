// Renders every kit component offscreen in its main states into
// <build>/gallery/*.png and checks a telling pixel of each.
#include "GallerySupport.h"

#include "ui/design/AppLogo.h"
#include "ui/design/Button.h"
#include "ui/design/DawnBackground.h"
#include "ui/design/EyebrowCard.h"
#include "ui/design/FlowChips.h"
#include "ui/design/Fonts.h"

#include "core/design/AntiEscapeLevel.h"
#include "ui/design/FourPointStar.h"
#include "ui/design/GlassCard.h"
#include "ui/design/HomeSky.h"
#include "ui/design/IdleGuardExplainer.h"
#include "ui/design/NoWayOutExplainer.h"
#include "ui/design/ProgressBar.h"
#include "ui/design/SectionCard.h"
#include "ui/design/SelectChip.h"
#include "ui/design/SkyChoice.h"
#include "ui/design/SkyGlassPanel.h"
#include "ui/design/SwitchRow.h"
#include "ui/design/TextStyle.h"
#include "ui/design/Toggle.h"
#include "ui/design/WeekdayPicker.h"
#include <QFontMetricsF>

#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace quellora::ui {
namespace {

using namespace uitest;

// Night is checked on a smaller picture of its own, but noon is read back from the file the loop
// has saved, so the loop has to come first.
TEST(Gallery, SkyThroughTheDay)
{
    struct Hour {
        double hour;
        const char* name;
    };
    // Hours are fractions of a day's 24: 5.75 is 05:45.
    const Hour hours[] = {{0, "sky-0000-night"}, {5.75, "sky-0545-dawn"}, {7, "sky-0700-morning"},
                          {12, "sky-1200-noon"},  {18, "sky-1800-dusk"},  {20, "sky-2000-evening"}};
    for (const auto& h : hours) {
        const auto sky = HomeClock::sky(h.hour);
        // A new QImage has undefined pixels; nothing fills this one but the sky painted over its
        // whole rectangle.
        QImage image(1080, 700, QImage::Format_ARGB32_Premultiplied);
        HomeClouds clouds;
        clouds.rebuild(QSizeF(1080, 700), 1);
        {
            // The braces end the painter before the image is saved.
            QPainter painter(&image);
            paintHomeSky(painter, sky, QRectF(0, 0, 1080, 700), &clouds, 0);
        }
        image.save(galleryPath(QString::fromLatin1(h.name)));
    }

    // Night: the top is the deep violet of the night gradient, with stars.
    QImage night(540, 350, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&night);
        paintHomeSky(painter, HomeClock::sky(0), QRectF(0, 0, 540, 350));
    }
    const QColor top = pixel(night, 2, 0);
    // The three channel differences are added up, so together they may stray by 6 from 0x07, 0x05,
    // 0x12.
    EXPECT_LE(std::abs(top.red() - 0x07) + std::abs(top.green() - 0x05) + std::abs(top.blue() - 0x12), 6);
    int bright = 0;
    // Counts pixels in the upper 280 of the 350 rows. Brightness is the sum of red, green and
    // blue, at most 765, so a pixel above 200 stands well clear of the dark violet.
    for (int y = 0; y < 280; ++y)
        for (int x = 0; x < 540; ++x)
            bright += brightness(night.pixelColor(x, y)) > 200;
    EXPECT_GT(bright, 40) << "stars should show at night";

    // Noon: blue sky, and a cloud's bright top where the first cloud sits.
    QImage noon = QImage(galleryPath("sky-1200-noon"));
    const QColor sky = pixel(noon, 1000, 5);
    EXPECT_GT(sky.blue(), sky.red() + 80);
    HomeClouds clouds;
    // Rebuilt with the size and scale the loop used, so that frame(0, 0) names the place where the
    // noon picture has its first cloud.
    clouds.rebuild(QSizeF(1080, 700), 1);
    const QRectF first = clouds.frame(0, 0);
    // An offset into the cloud's frame: 54 x 1.15 + 30 = 92.1 to the right and 56 x 1.15 - 20 =
    // 44.4 down.
    const QColor cloud = pixel(noon, first.left() + 54 * 1.15 + 30, first.top() + 56 * 1.15 - 20);
    EXPECT_GT(cloud.red(), 200) << "cloud expected at the first row's place";
    EXPECT_GT(cloud.green(), 220);
}

TEST(Gallery, HomeSkyWidgetByDayWithClouds)
{
    AnimationDriver animation;
    HomeSky sky(animation, HomeClock::sky(10), true);
    const QImage image = snapshot(&sky, QSize(1080, 700), "homesky-widget-day");
    // ASSERT rather than EXPECT, since the next line follows the pointer.
    ASSERT_NE(sky.cloudField(), nullptr);
    // The widget keeps its own drift time, so the frame is asked for at that time instead of at 0
    // as for the painted sky.
    const QRectF first = sky.cloudField()->frame(0, sky.driftSeconds());
    const QColor cloud = pixel(image, first.left() + 54 * 1.15 + 30, first.top() + 56 * 1.15 - 20);
    EXPECT_GT(brightness(cloud), 650);

    // At night the clouds are gone even when asked for.
    sky.setSky(HomeClock::sky(23));
    // setSky alone drops the cloud field; no new picture is needed to see it.
    EXPECT_EQ(sky.cloudField(), nullptr);
}

TEST(Gallery, DawnBackground)
{
    // Full-bleed over the dark window, as the wake-up screens show it.
    auto night = darkHost(new DOVDawnBackground({0, 0}), 0);
    // The host's margin is 0, so picture coordinates are the background's own: (300, 160) below is
    // the middle of the width at 40 % of 400.
    const QImage dark = snapshot(night.get(), QSize(600, 400), "dawn-p0-i0");
    auto morning = darkHost(new DOVDawnBackground({1, 1}), 0);
    const QImage bright = snapshot(morning.get(), QSize(600, 400), "dawn-p1-i1");
    // The glow rises to 40 % of the height: warm and bright there.
    const QColor glow = pixel(bright, 300, 160);
    EXPECT_GT(glow.red(), 230);
    EXPECT_GT(glow.green(), 180);
    // Compares the same point in both pictures; the dark one must be lower by more than 200 of the
    // 765 a white pixel has.
    EXPECT_LT(brightness(pixel(dark, 300, 160)), brightness(glow) - 200);
    // Without intensity the bottom shows the gradient's last stop (FFD27A)
    // at 0.55 over the window.
    const QColor bottom = pixel(dark, 300, 399);
    // About 147 for red: 140.25 from the gradient and 6.3 from the window showing through. Green
    // comes to about 120. Row 399 is the last of the 400, next to the gradient's end.
    EXPECT_NEAR(bottom.red(), 255 * 0.55 + 0x0E * 0.45, 8);
    EXPECT_NEAR(bottom.green(), 210 * 0.55 + 0x0B * 0.45, 8);
}

// The label is returned without a parent; the card it is handed to takes it in. Word wrap lets it
// narrow to the card's width.
QWidget* sampleText(const QString& text, int padding = 0)
{
    auto* label = new QLabel(text);
    label->setContentsMargins(padding, padding, padding, padding);
    styleLabel(label, uiFont(13, QFont::Medium), DOV::C::fg2);
    label->setWordWrap(true);
    return label;
}

TEST(Gallery, CardsPlainAndOverSky)
{
    // Plain: a glass card lifts the dark window slightly.
    auto* plainGlass = new DOVGlass(16, GlassWeight::regular, sampleText("A plain glass card holds its content as it is.", 18));
    // The host's layout makes the card its child, so the host deletes it and no test here frees
    // such widgets by hand.
    auto plain = darkHost(plainGlass, 30);
    const QImage plainImage = snapshot(plain.get(), QSize(420, 160), "glass-plain");
    // At y 40 the point is past the host's margin of 30 but still above the text, which the
    // label's own margins of 18 push further down. The point (10, 10) lies in the host's margin.
    const QColor inside = pixel(plainImage, 210, 40);
    const QColor outside = pixel(plainImage, 10, 10);
    EXPECT_GT(brightness(inside), brightness(outside) + 20);

    // Over the sky at noon the card is the darker violet sky glass.
    auto* skyCard = new DOVSectionCard(QStringLiteral("Sky glass"), sampleText("Cards sit on violet glass over the day sky."));
    skyCard->setFixedWidth(380);
    auto skyScreen = skyHost(skyCard, 12);
    const QImage skyImage = snapshot(skyScreen.get(), QSize(480, 260), "glass-over-sky-noon");
    EXPECT_EQ(skyCard->glass()->effectiveRadius(), 20);
    // mapTo turns the card's coordinates into the screen's, so the check holds wherever the layout
    // puts the card. The height is known only once the snapshot has laid it out, so this follows
    // it.
    const QPoint cardPoint = skyCard->mapTo(skyScreen.get(), QPoint(300, skyCard->height() - 12));
    const QColor glass = skyImage.pixelColor(cardPoint);
    // The card is 380 wide on a screen of 480, which leaves this corner to the sky.
    const QColor around = pixel(skyImage, 5, 5);
    EXPECT_LT(glass.blue(), around.blue() - 40) << "dark plate over the blue sky";
}

TEST(Gallery, SectionCardsAndChips)
{
    // Builds the same card twice, once for the dark window and once for the sky. The second chip,
    // Weekdays, is the chosen one and has a symbol as well.
    auto makeCard = [](bool withSymbol) {
        auto* card = new SectionCard(QStringLiteral("Repeat"), withSymbol ? QStringLiteral("bell.fill") : QString());
        auto* chips = new QWidget;
        // Gaps of 8 between the chips, which the hidden-chip check below counts on.
        auto* flow = new FlowChips(8, chips);
        int index = 0;
        for (const char* title : {"Once", "Weekdays", "Weekends", "Every day", "Custom"}) {
            const bool chosen = index == 1;
            auto* chip = new SelectChip(QString::fromLatin1(title), chosen ? QStringLiteral("sunrise.fill") : QString(), chosen);
            // The name is how findChild gets hold of a single chip later.
            chip->setObjectName(QStringLiteral("chip:") + QString::fromLatin1(title));
            flow->addWidget(chip);
            ++index;
        }
        card->addContent(chips);
        return card;
    };
    auto* plainCard = makeCard(false);
    auto plain = darkHost(plainCard, 20);
    const QImage plainImage = snapshot(plain.get(), QSize(360, 200), "sectioncard-plain-chips");
    EXPECT_EQ(plainCard->padding(), 16);
    EXPECT_EQ(plainCard->titleLabel()->text(), "Repeat"); // shown in capitals, stored as given

    // The selected chip is the accent colour.
    auto* selected = plainCard->findChild<SelectChip*>(QStringLiteral("chip:Weekdays"));
    ASSERT_NE(selected, nullptr);
    ASSERT_TRUE(selected->isSelected());
    // Near the right end at half height, away from the title in the middle, so that the fill is
    // sampled and not a letter.
    const QPoint chipPoint = selected->mapTo(plain.get(), QPoint(selected->width() - 14, selected->height() / 2));
    const QColor accent = plainImage.pixelColor(chipPoint);
    // The accent FF9A4D is 255, 154, 77; the tolerances leave room for blending.
    EXPECT_NEAR(accent.red(), 255, 6);
    EXPECT_NEAR(accent.green(), 154, 10);
    EXPECT_NEAR(accent.blue(), 77, 12);

    // A hidden chip leaves one ordinary gap between its neighbours.
    plainCard->findChild<SelectChip*>(QStringLiteral("chip:Weekends"))->hide();
    // Hiding a chip moves the others only when the layout runs again, which the snapshot brings
    // about before the positions are read.
    snapshot(plain.get(), QSize(360, 200), "sectioncard-plain-chips-one-hidden");
    auto* everyDay = plainCard->findChild<SelectChip*>(QStringLiteral("chip:Every day"));
    EXPECT_EQ(everyDay->geometry().top(), selected->geometry().top()) << "moves up beside Weekdays";
    // QRect::right() is the last column inside the rectangle, hence the extra 1: with right() at
    // 99 and the next chip at 108, the gap is 108 - 99 - 1 = 8.
    EXPECT_EQ(everyDay->geometry().left() - selected->geometry().right() - 1, 8);

    // A second card, because the first one belongs to the dark host.
    auto* skyCard = makeCard(true);
    skyCard->setFixedWidth(400);
    auto sky = skyHost(skyCard, 21);
    snapshot(sky.get(), QSize(480, 260), "sectioncard-over-sky-night");
    // The same card measures itself by where it sits: its padding was 16 on the dark window and is
    // 18 over the sky.
    EXPECT_EQ(skyCard->padding(), 18);
    EXPECT_EQ(skyCard->cornerRadius(), 20);
}

TEST(Gallery, Buttons)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setSpacing(18);
    auto* primary = new DOVButton(QStringLiteral("Save alarm"), DOVButton::Style::primary);
    auto* secondary = new DOVButton(QStringLiteral("Preview"), DOVButton::Style::secondary);
    auto* wide = new DOVButton(QStringLiteral("Start the day"), DOVButton::Style::primary, DOVButton::Sizing::fillWidth);
    // The alignment keeps these two at their own width; the wide one is added without it and takes
    // the whole row.
    layout->addWidget(primary, 0, Qt::AlignLeft);
    layout->addWidget(secondary, 0, Qt::AlignLeft);
    layout->addWidget(wide);
    auto host = darkHost(column, 24);
    const QImage image = snapshot(host.get(), QSize(360, 240), "buttons");

    EXPECT_EQ(primary->height(), 38);
    EXPECT_EQ(wide->height(), 38);
    // The host leaves 360 - 2 x 24 = 312 to the column, whose own layout margins take some more.
    EXPECT_GT(wide->width(), 280);
    // Six in from the left edge at half of the 38 height, left of the title.
    const QColor fill = image.pixelColor(primary->mapTo(host.get(), QPoint(6, 19)));
    EXPECT_GT(fill.red(), 240);
    EXPECT_GT(fill.green(), 130);
    EXPECT_LT(fill.blue(), 130);
    // The orange glow below the primary button, and none under the glass one.
    const QColor below = image.pixelColor(primary->mapTo(host.get(), QPoint(primary->width() / 2, 38 + 5)));
    // Both points lie 5 below their button, within the spacing of 18, so the window colour behind
    // them is the same and only the glow makes a difference.
    const QColor belowSecondary = image.pixelColor(secondary->mapTo(host.get(), QPoint(secondary->width() / 2, 38 + 5)));
    EXPECT_GT(below.red(), belowSecondary.red() + 10);
    const QColor glass = image.pixelColor(secondary->mapTo(host.get(), QPoint(8, 19)));
    EXPECT_GT(brightness(glass), brightness(DOV::C::bgWindow) + 15);
}

TEST(Gallery, TogglesAndSwitchRows)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setSpacing(14);
    auto* off = new DOVToggle(QStringLiteral("Alarm at 07:00"), false);
    auto* on = new DOVToggle(QStringLiteral("Alarm at 07:30"), true);
    auto* toggles = new QHBoxLayout;
    toggles->addWidget(off);
    toggles->addWidget(on);
    toggles->addStretch();
    layout->addLayout(toggles);
    auto* row = new DOVSwitchRow(QStringLiteral("Gentle wake"), true);
    auto* danger = new DOVSwitchRow(QStringLiteral("Keep awake overnight"), true, DOVSwitchStyle::dovDanger());
    auto* disabled = new DOVSwitchRow(QStringLiteral("Unavailable option"), false);
    // Disabled before the picture is taken, as fading is what the last check looks for.
    disabled->setEnabled(false);
    layout->addWidget(row);
    layout->addWidget(danger);
    layout->addWidget(disabled);
    auto host = darkHost(column, 24);
    const QImage image = snapshot(host.get(), QSize(360, 210), "toggles-and-rows");

    // Reads a pixel by a widget's own coordinates, so the checks below don't depend on the layout.
    auto at = [&](QWidget* w, int x, int y) { return image.pixelColor(w->mapTo(host.get(), QPoint(x, y))); };
    // Knob on the left when off, on the right when on; white either way.
    EXPECT_GT(brightness(at(off, 12, 12)), 700);
    // The place right of the knob when it is off; in the switch that is on, the knob sits near
    // here and this area turns white.
    EXPECT_LT(brightness(at(off, 30, 12)), 200);
    EXPECT_GT(brightness(at(on, 28, 12)), 700);
    const QColor orange = at(on, 6, 12);
    EXPECT_GT(orange.red(), 230);
    EXPECT_LT(orange.blue(), 140);
    // The danger switch is red, the ordinary one orange.
    const QColor red = at(danger->toggle(), 6, 12);
    // Both switches are on, so x 6 lies left of the knob and shows the track's colour.
    const QColor amber = at(row->toggle(), 6, 12);
    EXPECT_LT(red.green(), amber.green() - 30);
    // Rows of different labels end their switches at the same edge.
    EXPECT_EQ(row->toggle()->mapTo(host.get(), QPoint(40, 0)).x(), danger->toggle()->mapTo(host.get(), QPoint(40, 0)).x());
    // The disabled row is faded.
    const QColor fadedKnob = at(disabled->toggle(), 12, 12);
    // The same point as on the enabled switch that is off, where the knob came to over 700.
    EXPECT_LT(brightness(fadedKnob), 560);
}

TEST(Gallery, WeekdayPicker)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    auto* empty = new WeekdayPicker({}, 30);
    auto* weekdays = new WeekdayPicker(workWeekdays(), 30);
    // Days are numbered from Monday at 0, so these two are 5 and 6.
    auto* large = new WeekdayPicker({Weekday::saturday, Weekday::sunday}, 40);
    layout->addWidget(empty);
    layout->addWidget(weekdays);
    layout->addWidget(large);
    auto host = darkHost(column, 16);
    const QImage image = snapshot(host.get(), QSize(360, 170), "weekday-picker");
    // Samples 10 below the centre of a day, still inside its circle but off the middle, where a
    // letter would spoil the colour.
    auto centre = [&](WeekdayPicker* picker, int day) {
        return image.pixelColor(picker->mapTo(host.get(), picker->dayRect(day).center().toPoint() + QPoint(0, 10)));
    };
    // Monday chosen: accent circle; Saturday not: faint.
    EXPECT_NEAR(centre(weekdays, 0).red(), 255, 6);
    EXPECT_NEAR(centre(weekdays, 0).green(), 154, 10);
    EXPECT_LT(brightness(centre(weekdays, 5)), 150);
    // The same Monday with nothing chosen: the accent comes from the choice and not from the day.
    EXPECT_LT(brightness(centre(empty, 0)), 150);
    EXPECT_NEAR(centre(large, 6).green(), 154, 10);
}

TEST(Gallery, ExplainersAndChooser)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setSpacing(16);
    // The second argument pins the lit step, so the picture shows the same step however long it
    // takes to draw.
    auto* idle = new IdleGuardExplainer(45, 1);
    auto* noWayOut = new NoWayOutExplainer(NoWayOutExplainer::LidStep::shown, 2);
    auto* choice = new SkyChoice<AntiEscapeLevel>(
        {{AntiEscapeLevel::off, QStringLiteral("Off")},
         {AntiEscapeLevel::standard, QStringLiteral("Standard")},
         {AntiEscapeLevel::hard, QStringLiteral("Hard")}},
        AntiEscapeLevel::standard);
    layout->addWidget(idle);
    layout->addWidget(noWayOut);
    layout->addWidget(choice);
    column->setFixedWidth(420);
    auto sky = skyHost(column, 6, 15);
    const QImage image = snapshot(sky.get(), QSize(480, 420), "explainers-and-chooser");

    // The pinned step's disc is gold-to-coral; the first is faint glass.
    auto discColour = [&](StepExplainer* strip, int step) {
        // Works out where the strip draws a disc: columns of equal width, 16 apart, with the whole
        // row centred in the widget. For a column of 110 the steps are 126 apart, and the disc of
        // step 1 has its centre at left + 126 + 55; the sample is taken 16 left of that, off the
        // symbol.
        const int stepColumn = static_cast<int>(strip->columnWidth());
        const int stepWidth = stepColumn + 16;
        const int left = (strip->width() - strip->sizeHint().width()) / 2 + 10;
        return image.pixelColor(
            strip->mapTo(sky.get(), QPoint(left + step * stepWidth + stepColumn / 2 - 16, 12 + 2 + 22)));
    };
    // Every caption on one line: "No mouse, no keys" widens the columns rather than wrap.
    EXPECT_GT(idle->columnWidth(), 104);
    // One line of text stays under 1.5 line heights and two lines would not, so this fails as soon
    // as a caption wraps.
    EXPECT_LT(idle->captionHeight(), 1.5 * QFontMetricsF(uiFont(11.5, QFont::DemiBold)).height());
    const QColor lit = discColour(idle, 1);
    EXPECT_GT(lit.red(), 230);
    EXPECT_GT(lit.green(), 120);
    // Step 0 goes through the same lambda, so a wrong sampling point would show up as one of the
    // two checks failing.
    const QColor dim = discColour(idle, 0);
    EXPECT_LT(dim.red(), 200);

    // The chooser's middle pill is filled; the first is not.
    const QRectF middle = choice->pillRect(1);
    // 30 left of the pill's centre and 8 below it, to read the fill beside the title. The first
    // pill is read at the same offset.
    const QColor pill = image.pixelColor(choice->mapTo(sky.get(), middle.center().toPoint() + QPoint(-30, 8)));
    EXPECT_GT(pill.red(), 230);
    const QColor other = image.pixelColor(choice->mapTo(sky.get(), choice->pillRect(0).center().toPoint() + QPoint(-30, 8)));
    EXPECT_LT(other.red(), 200);
}

// Calls the paint functions straight on one image, with no widget or layout, so every coordinate
// below follows from the rectangles given here.
TEST(Gallery, LogoProgressAndStars)
{
    QImage image(360, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(DOV::C::bgWindow);
    {
        QPainter painter(&image);
        paintAppLogo(painter, QRectF(20, 20, 80, 80), QIcon());
        // The fill ends at 120 + 0.62 x 220 = 256.4, so x 130 is in the fill and x 330 in the
        // track, which runs to 340.
        paintProgressBar(painter, QRectF(120, 30, 220, 10), 0.62);
        paintProgressBar(painter, QRectF(120, 52, 220, 10), 0);
        painter.setRenderHint(QPainter::Antialiasing);
        // Stars start every 30 from x 120 and are 22 wide, so the first has its centre at (131,
        // 87). The first three are gold, the last two faint.
        for (int i = 0; i < 5; ++i)
            painter.fillPath(fourPointStar(QRectF(120 + i * 30, 76, 22, 22)), i < 3 ? DOV::C::dawnSun : DOV::C::fg4);
    }
    image.save(galleryPath("logo-progress-stars"));
    // Logo: dawn-gold at its top-left part, coral towards the bottom right,
    // white sunrise in the middle, and transparent beyond its rounded corner.
    const QColor gold = pixel(image, 36, 36);
    // The logo covers 20 to 100 both ways: (36, 36) is 16 in from its top-left corner, (90, 90) is
    // 10 short of the opposite one.
    const QColor coral = pixel(image, 90, 90);
    EXPECT_GT(gold.green(), coral.green() + 30);
    // Inside the logo's rectangle by one point, yet cut off by the rounded corner, so the window
    // colour has to be untouched.
    EXPECT_EQ(pixel(image, 21, 21), DOV::C::bgWindow);
    EXPECT_GT(brightness(pixel(image, 60, 62)), 700);
    // Progress: gold-coral fill up to 62 %, faint track after it.
    EXPECT_GT(pixel(image, 130, 35).red(), 240);
    EXPECT_LT(brightness(pixel(image, 330, 35)), 150);
    // A 4-point nub at zero.
    EXPECT_GT(pixel(image, 122, 57).red(), 150);
    // The empty bar starts at x 120: x 122 falls within the nub and x 130 beyond it, both at the
    // bar's mid-height of 57.
    EXPECT_LT(brightness(pixel(image, 130, 57)), 150);
    // Star centre filled.
    EXPECT_GT(pixel(image, 131, 87).red(), 240);
}

// The gradient has to span the filled part and not the whole bar: otherwise a bar at 0.25 would
// end its fill a quarter of the way to coral.
TEST(Gallery, ProgressFillRunsGoldToCoralWhateverItsLength)
{
    // The largest difference of any one channel, so the limit of 6 holds for red, green and blue
    // each.
    auto distance = [](QColor a, QColor b) {
        return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
    };
    for (const double value : {0.5, 0.25, 1.0}) {
        // Adds the value to any failure message, since the checks are the same for all three.
        SCOPED_TRACE(value);
        ProgressBar bar(value);
        bar.resize(200, 10);
        QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(DOV::C::bgWindow);
        bar.render(&image);
        image.save(galleryPath(QStringLiteral("progress-%1").arg(qRound(value * 100))));

        // For 0.25 the fill ends at 50 of 200, and the samples are taken at 2 and 48, two points
        // inside either end.
        const int fillEnd = qRound(200 * value);
        EXPECT_LE(distance(pixel(image, 2, 5), DOV::C::gold), 6) << "gold where the fill starts";
        EXPECT_LE(distance(pixel(image, fillEnd - 2, 5), DOV::C::coral), 6) << "coral where the fill ends";
    }
}

TEST(Gallery, LogoUsesTheApplicationIconWhenThereIsOne)
{
    QPixmap square(64, 64);
    square.fill(QColor(20, 120, 240));
    // The icon belongs to the whole application, so it is taken away again after the picture;
    // otherwise later tests would draw it too.
    QApplication::setWindowIcon(QIcon(square));
    AppLogo logo(40);
    auto host = darkHost(&logo, 10);
    const QImage image = snapshot(host.get(), QSize(60, 60), "logo-with-icon");
    // The host has become the parent of this stack object and would delete it on its own
    // destruction, which comes first. Taking it out of the host prevents that.
    logo.setParent(nullptr);
    QApplication::setWindowIcon(QIcon());
    // The icon fills the frame, clipped to corners of 0.22 x 40 = 8.8.
    EXPECT_EQ(pixel(image, 30, 30), QColor(20, 120, 240));
    // With a window of 60 and a margin of 10 the logo covers 10 to 50, so this is its very corner,
    // cut off by the rounding.
    EXPECT_EQ(pixel(image, 10, 10), DOV::C::bgWindow);
    // Four in from the left edge at half height: the icon reaches this far out, with no inset
    // around it.
    EXPECT_EQ(pixel(image, 14, 30), QColor(20, 120, 240));
    EXPECT_EQ(logo.sizeHint(), QSize(40, 40));
}

TEST(Gallery, SkyGlassStrengths)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setSpacing(20);
    // The second argument is the strength, from 0 for clear to 1 for solid; the radius is the same
    // for both.
    auto* clear = new SkyGlassPanel(16, 0);
    auto* solid = new SkyGlassPanel(16, 1);
    for (auto* panel : {clear, solid}) {
        // A fixed size of 120 x 80 makes (60, 40) the centre of each panel.
        panel->setFixedSize(120, 80);
        layout->addWidget(panel);
    }
    auto sky = skyHost(row, 12);
    const QImage image = snapshot(sky.get(), QSize(320, 140), "skyglass-strengths");
    // Strength 1 is the opaque violet plate; strength 0 leaves only the rim.
    EXPECT_EQ(image.pixelColor(solid->mapTo(sky.get(), QPoint(60, 40))), colorFromHex(0x120C22));
    // The noon sky's blue comes through at the centre, where the solid panel shows its plate's
    // exact colour.
    const QColor through = image.pixelColor(clear->mapTo(sky.get(), QPoint(60, 40)));
    EXPECT_GT(through.blue(), 150);
    const QColor rim = image.pixelColor(clear->mapTo(sky.get(), QPoint(60, 0)));
    // mapTo takes points outside the widget as well: this one is 3 above the panel, in the sky,
    // while the rim is read in the panel's top row.
    const QColor above = image.pixelColor(clear->mapTo(sky.get(), QPoint(60, -3)));
    EXPECT_GT(brightness(rim), brightness(above));
}

// One set of widgets is shown under three skies in turn, passed from screen to screen instead of
// being built anew.
TEST(Gallery, ShowcaseScreen)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setSpacing(14);
    auto* card = new SectionCard(QStringLiteral("Wake style"), QStringLiteral("sunrise.fill"));
    card->addContent(new DOVSwitchRow(QStringLiteral("Gentle wake"), true));
    card->addContent(new DOVSwitchRow(QStringLiteral("Extra loud"), false));
    card->addContent(new DOVSwitchRow(QStringLiteral("Hardcore check"), true, DOVSwitchStyle::dovDanger()));
    layout->addWidget(card);
    layout->addWidget(new DOVSectionCard(QStringLiteral("Idle Guard"), new IdleGuardExplainer(30, 2)));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(new DOVButton(QStringLiteral("Cancel"), DOVButton::Style::secondary));
    buttons->addWidget(new DOVButton(QStringLiteral("Save"), DOVButton::Style::primary));
    layout->addLayout(buttons);
    column->setFixedWidth(440);
    for (int hour : {7, 13, 22}) {
        auto* content = column;
        auto screen = skyHost(content, hour);
        const QImage image = snapshot(screen.get(), QSize(560, 600), QStringLiteral("showcase-%1h").arg(hour));
        EXPECT_FALSE(image.isNull());
        // The content has to leave the screen before the round ends: as the screen's child it
        // would be deleted with it, and the next hour would use a dead pointer.
        column = screen->content(); // keep the same content for the next hour
        screen->setContent(nullptr);
        column->setParent(nullptr);
        // The top-left corner is sky, not a default grey widget.
        const QColor corner = pixel(image, 2, 2);
        // A grey has equal channels, so blue above green is enough to rule it out at any of the
        // three hours.
        EXPECT_GT(corner.blue(), corner.green());
    }
    // After the last round the column has no parent left to delete it.
    delete column;
}

} // namespace
} // namespace quellora::ui
