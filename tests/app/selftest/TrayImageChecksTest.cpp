#include "app/selftest/SystemAndRingGroups.h"

#include "core/selftest/SelfTestReport.h"
#include "ui/companion/MenuBarSun.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPixmap>

#include <sstream>

namespace quellora::app::selftest {
namespace {

QIcon programIcon(int stage, MenuBarMood mood)
{
    return ui::menuBarSunIcon(stage, mood, ui::trayTint(QGuiApplication::palette()));
}

std::string report(const TrayIconMaker& makeIcon)
{
    std::ostringstream out;
    quellora::selftest::SelfTestReport report(out);
    trayImageChecks(report.printer(), makeIcon);
    return out.str();
}

TEST(TrayImageChecks, EveryStageAndMoodOfTheProgramsGlyphPasses)
{
    std::ostringstream out;
    quellora::selftest::SelfTestReport printed(out);
    trayImageChecks(printed.printer());
    EXPECT_EQ(out.str(), "✅ every form has its menu bar symbol, awake, asleep and wilted\n");
}

TEST(TrayImageChecks, OneBrokenFormFailsTheLine)
{
    const std::string failing = "❌ every form has its menu bar symbol, awake, asleep and wilted\n";
    // The last form of all lacks its 3x image.
    EXPECT_EQ(report([](int stage, MenuBarMood mood) {
                  if (stage != 7 || mood != MenuBarMood::wilted)
                      return programIcon(stage, mood);
                  QIcon icon;
                  const QColor tint = ui::trayTint(QGuiApplication::palette());
                  for (const int scale : {1, 2})
                      icon.addPixmap(QPixmap::fromImage(ui::menuBarSunImage(stage, mood, scale, tint)));
                  return icon;
              }),
              failing);
    // A glyph drawn in another colour than the panel's.
    EXPECT_EQ(report([](int stage, MenuBarMood mood) {
                  const QColor tint = ui::trayTint(QGuiApplication::palette());
                  const QColor other = tint.lightness() > 128 ? QColor(Qt::black) : QColor(Qt::white);
                  return stage == 3 ? ui::menuBarSunIcon(stage, mood, other) : programIcon(stage, mood);
              }),
              failing);
    // An empty glyph.
    EXPECT_EQ(report([](int stage, MenuBarMood mood) {
                  if (stage != 0)
                      return programIcon(stage, mood);
                  QIcon icon;
                  for (const int scale : {1, 2, 3}) {
                      QPixmap blank(18 * scale, 18 * scale);
                      blank.fill(Qt::transparent);
                      icon.addPixmap(blank);
                  }
                  return icon;
              }),
              failing);
}

} // namespace
} // namespace quellora::app::selftest
