// The companion page on its own, for scripts/bench-idle.sh to measure what it
// costs while shown: the page as the program shows it (sky, the live
// companion at its hero size, the cards), a companion at the stage of the
// benchmark's state, in a 1280x800 window. Runs until it is ended.
#include "core/model/Garden.h"
#include "core/shell/Router.h"
#include "ui/companion/GardenView.h"
#include "ui/design/NowClock.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    quellora::Router router;
    quellora::Garden garden;
    garden.growthPoints = 120;
    garden.currentStreak = 3;
    garden.longestStreak = 5;
    garden.totalWakeUps = 8;
    const quellora::ui::NowClock clock;
    quellora::ui::GardenView page(router, clock, [garden] { return garden; });
    page.resize(1280, 800);
    page.show();
    return QApplication::exec();
}
