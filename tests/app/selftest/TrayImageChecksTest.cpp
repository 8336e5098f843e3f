/*
 * Feeds the tray image check with icons from the program's own maker and with spoiled ones, and
 * compares the whole printed text with one expected line. Each spoiled maker changes only chosen
 * stages or moods and hands the rest to the program's icon, so the failure must come from that one
 * difference.
 */
#include "app/selftest/SystemAndRingGroups.h"

#include "core/selftest/SelfTestReport.h"
#include "ui/companion/MenuBarSun.h"
#include "ui/shell/StatusGlyph.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPixmap>

#include <sstream>

namespace quellora::app::selftest {
namespace {

QIcon programIcon(int stage, MenuBarMood mood)
{
    return ui::trayIcon(stage, mood);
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
    // Called without a maker, so this covers the icons the check uses by default.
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
                  // Adds 18 and 36 pixel images and leaves out the 54 pixel one.
                  for (const int scale : {1, 2})
                      icon.addPixmap(QPixmap::fromImage(ui::trayGlyphImage(stage, mood, QSize(18, 18) * scale)));
                  return icon;
              }),
              failing);
    // A glyph of one colour, which a panel of that colour swallows.
    for (const QColor plain : {QColor(Qt::black), QColor(Qt::white)}) {
        // Stage 3 is spoiled in whichever mood is asked for, once in black and once in white.
        EXPECT_EQ(report([plain](int stage, MenuBarMood mood) {
                      return stage == 3 ? ui::menuBarSunIcon(stage, mood, plain) : programIcon(stage, mood);
                  }),
                  failing);
    }
    // An empty glyph.
    EXPECT_EQ(report([](int stage, MenuBarMood mood) {
                  if (stage != 0)
                      return programIcon(stage, mood);
                  QIcon icon;
                  // All three sizes, 18, 36 and 54 pixels, are present, so the line has to fail on
                  // the content and not on a missing size.
                  for (const int scale : {1, 2, 3}) {
                      QPixmap blank(18 * scale, 18 * scale);
                      // A new QPixmap has undefined content, so it must be filled to be truly
                      // empty.
                      blank.fill(Qt::transparent);
                      icon.addPixmap(blank);
                  }
                  return icon;
              }),
              failing);
}

} // namespace
} // namespace quellora::app::selftest
