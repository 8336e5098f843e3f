/*
 * Builds real AlarmRow widgets in a laid-out list and checks them in three ways: by asking the
 * rows, by reading pixels of a picture rendered from the list, and by sending mouse clicks.
 * RowList carries the shared state: the fixed clock that the rows read, the parent widget that
 * owns them, and the record of what their callbacks reported. Rows must be added, sized and shown
 * before anything is measured, since widths and positions come from the layout. The pictures are
 * also passed to gallery::keep under a name for each scene.
 */
#include "ui/editor/AlarmRow.h"
#include "../Gallery.h"
#include "support/VirtualTime.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/Toggle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace quellora::ui {
namespace {

// 2026-03-02 05:30 UTC, a Monday.
constexpr TimePoint fixedNow{Millis(1'772'429'400'000)};

// Members are destroyed in reverse order, so the list deletes its rows while the clock they were
// given still exists. The callbacks capture this, which ties a RowList to one address.
struct RowList {
    AlarmRow* add(Alarm alarm, bool use24Hour)
    {
        AlarmRow::Callbacks callbacks;
        callbacks.onTap = [this] { ++taps; };
        callbacks.onToggle = [this](bool on) { toggles.push_back(on); };
        // The list is the row's parent and owns it; the returned pointer is good for as long as
        // the RowList lives.
        auto* row = new AlarmRow(
            std::move(alarm), use24Hour, callbacks, time, [] { return Calendar::utc(); }, &list);
        layout->addWidget(row);
        return row;
    }
    const quellora::testing::VirtualTime time{fixedNow};
    QWidget list;
    QVBoxLayout* layout = new QVBoxLayout(&list);
    int taps = 0;
    std::vector<bool> toggles;
};

TEST(AlarmRow, AListOfRowsDrawsEachStateAndClicksReachOnlyTheirTarget)
{
    RowList rows;
    rows.layout->setContentsMargins(16, 16, 16, 16);
    rows.layout->setSpacing(10);
    rows.list.setFixedWidth(620);

    AlarmRow* plain = rows.add(Alarm{}, true);
    Alarm off;
    off.isEnabled = false;
    off.hour = 6;
    off.minute = 45;
    rows.add(off, false);
    Alarm busy;
    busy.hour = 18;
    busy.minute = 5;
    busy.label = "<b>Gym</b>";
    busy.repeatDays = workWeekdays();
    busy.missions = std::vector<MissionType>{MissionType::math, MissionType::typing, MissionType::aim};
    busy.gentleWake = true;
    busy.extraLoud = true;
    busy.hardcoreCheck = true;
    busy.awakeCheck = true;
    busy.sound.kind = AlarmSound::Kind::custom;
    busy.sound.customDisplayName = "Morning Song";
    busy.skipNextDate = fixedNow + std::chrono::hours(24);
    AlarmRow* full = rows.add(busy, false);
    Alarm unnamed;
    unnamed.hour = 23;
    // A custom sound without a display name: the row must still show its sound item.
    unnamed.sound.kind = AlarmSound::Kind::custom;
    unnamed.repeatDays = {Weekday::saturday};
    AlarmRow* custom = rows.add(unnamed, true);
    rows.list.adjustSize();
    rows.list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rows.list));

    EXPECT_TRUE(plain->showsSound());
    EXPECT_TRUE(custom->showsSound());
    // 620 less the two margins of 16 leaves 588 for a row that fills the list. The width is put
    // back after the narrow check so that the picture shows the row at full size.
    const int wide = full->width();
    full->setFixedWidth(430);
    EXPECT_FALSE(full->showsSound()) << "a narrow row drops the sound item first";
    full->setFixedWidth(wide);

    QImage picture(rows.list.size(), QImage::Format_ARGB32_Premultiplied);
    // DrawChildren alone leaves out the list's own background, so the picture is filled first;
    // otherwise the clear card would be compared over undefined pixels.
    picture.fill(DOV::C::bgWindow);
    {
        QPainter painter(&picture);
        rows.list.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    gallery::keep(picture, QStringLiteral("editor-alarm-rows"));
    // The enabled row's card is filled, the disabled one's is left clear.
    const QPoint inside(plain->x() + plain->width() / 2, plain->y() + 4);
    // The disabled row was the second one added, hence layout item 1. Both samples lie 4 pixels
    // below a row's top edge.
    const QPoint insideOff(inside.x(), rows.layout->itemAt(1)->widget()->y() + 4);
    EXPECT_NE(picture.pixelColor(inside), picture.pixelColor(insideOff));

    QTest::mouseClick(plain->toggle(), Qt::LeftButton, {}, plain->toggle()->rect().center());
    // Comparing the whole vector also proves that the callback ran exactly once, with the new
    // state and not the old one.
    EXPECT_EQ(rows.toggles, std::vector<bool>{false});
    EXPECT_EQ(rows.taps, 0) << "the switch toggles only";
    QTest::mouseClick(plain, Qt::LeftButton, {}, QPoint(plain->width() / 2, 6));
    EXPECT_EQ(rows.taps, 1);
}

// On the 12-hour clock the times differ in width ("1:05 AM", "10:30 PM"):
// the texts after them still start in one column, clear of the widest time.
TEST(AlarmRow, TheTextsAfterTheTimeShareOneColumn)
{
    for (const bool use24Hour : {false, true}) {
        RowList rows;
        rows.layout->setContentsMargins(16, 16, 16, 16);
        rows.layout->setSpacing(10);
        rows.list.setFixedWidth(620);
        std::vector<AlarmRow*> added;
        for (const auto& [hour, minute] : {std::pair{1, 5}, {22, 30}, {12, 59}, {6, 45}, {23, 58}}) {
            Alarm alarm;
            alarm.hour = hour;
            alarm.minute = minute;
            alarm.missions = std::vector<MissionType>{MissionType::math};
            added.push_back(rows.add(alarm, use24Hour));
        }
        rows.list.adjustSize();
        // The widget is laid out without appearing on a display, so there is no exposure to wait
        // for; running the pending events is enough.
        rows.list.setAttribute(Qt::WA_DontShowOnScreen);
        rows.list.show();
        QApplication::processEvents();
        QImage picture(rows.list.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(DOV::C::bgWindow);
        {
            QPainter painter(&picture);
            rows.list.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        }
        gallery::keep(picture,
                      use24Hour ? QStringLiteral("editor-alarm-rows-24h") : QStringLiteral("editor-alarm-rows-12h"));
        // Where the "Once" line begins, read off the picture: the first column
        // right of the time's gap with text on the title line.
        std::vector<int> starts;
        for (AlarmRow* row : added) {
            EXPECT_EQ(row->textColumnLeft(), added.front()->textColumnLeft());
            QFont time = uiFont(40, QFont::ExtraLight);
            // The time's right edge is worked out here from its left inset and font, not asked of
            // the row, so a change to either in the row must be repeated here.
            const int timeRight =
                18
                + QFontMetrics(time).horizontalAdvance(QString::fromStdString(row->alarm().formattedTime(use24Hour)));
            EXPECT_LT(timeRight, row->textColumnLeft());
            const int y = row->y() + row->height() / 2 - 9;
            int start = -1;
            // The scan starts 6 pixels early so that text left of its column is noticed, and goes
            // column by column, so the first hit is the leftmost one. It relies on light text over
            // a darker card.
            for (int x = row->x() + static_cast<int>(row->textColumnLeft()) - 6;
                 x < row->x() + row->width() / 2 && start < 0; ++x)
                for (int dy = -4; dy <= 4 && start < 0; ++dy)
                    if (qGray(picture.pixel(x, y + dy)) > 90)
                        start = x;
            starts.push_back(start);
        }
        for (const int start : starts) {
            // Checked before the comparison because -1 means no text was found, and rows that all
            // failed would otherwise agree with each other.
            EXPECT_GE(start, 0);
            EXPECT_NEAR(start, starts.front(), 1) << (use24Hour ? "24-hour" : "12-hour");
        }
    }
}

} // namespace
} // namespace quellora::ui
