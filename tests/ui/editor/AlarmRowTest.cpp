#include "ui/editor/AlarmRow.h"
#include "../Gallery.h"
#include "support/VirtualTime.h"
#include "ui/design/Dov.h"
#include "ui/design/Toggle.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace quellora::ui {
namespace {

// 2026-03-02 05:30 UTC, a Monday.
constexpr TimePoint fixedNow{Millis(1'772'429'400'000)};

struct RowList {
    AlarmRow* add(Alarm alarm, bool use24Hour)
    {
        AlarmRow::Callbacks callbacks;
        callbacks.onTap = [this] { ++taps; };
        callbacks.onToggle = [this](bool on) { toggles.push_back(on); };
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
    unnamed.sound.kind = AlarmSound::Kind::custom;
    unnamed.repeatDays = {Weekday::saturday};
    AlarmRow* custom = rows.add(unnamed, true);
    rows.list.adjustSize();
    rows.list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rows.list));

    EXPECT_TRUE(plain->showsSound());
    EXPECT_TRUE(custom->showsSound());
    const int wide = full->width();
    full->setFixedWidth(430);
    EXPECT_FALSE(full->showsSound()) << "a narrow row drops the sound item first";
    full->setFixedWidth(wide);

    QImage picture(rows.list.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(DOV::C::bgWindow);
    {
        QPainter painter(&picture);
        rows.list.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    gallery::keep(picture, QStringLiteral("editor-alarm-rows"));
    // The enabled row's card is filled, the disabled one's is left clear.
    const QPoint inside(plain->x() + plain->width() / 2, plain->y() + 4);
    const QPoint insideOff(inside.x(), rows.layout->itemAt(1)->widget()->y() + 4);
    EXPECT_NE(picture.pixelColor(inside), picture.pixelColor(insideOff));

    QTest::mouseClick(plain->toggle(), Qt::LeftButton, {}, plain->toggle()->rect().center());
    EXPECT_EQ(rows.toggles, std::vector<bool>{false});
    EXPECT_EQ(rows.taps, 0) << "the switch toggles only";
    QTest::mouseClick(plain, Qt::LeftButton, {}, QPoint(plain->width() / 2, 6));
    EXPECT_EQ(rows.taps, 1);
}

} // namespace
} // namespace quellora::ui
