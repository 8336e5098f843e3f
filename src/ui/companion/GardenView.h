#pragma once

#include "core/model/Garden.h"
#include "core/util/Signal.h"
#include "ui/design/AnimationDriver.h"
#include "ui/design/SkyScreen.h"

#include <QString>

#include <functional>

class QVBoxLayout;

namespace quellora {
class Router;
}

namespace quellora::ui {

class LiveDuzav;

// The companion's own page: the companion large and alive with its stage,
// how the streak stands (or that it wilts), how far the next stage is, three
// statistics tiles and the map of all eight stages. It only reads the garden
// and is rebuilt whenever the garden changes.
class GardenView : public SkyScreen {
    Q_OBJECT
public:
    using GardenSource = std::function<Garden()>;

    // `gardenChanged` (optional) is the store's signal; `clock` feeds the sky
    // and the companion's daylight.
    GardenView(Router& router, const Clock& clock, GardenSource garden, Signal<>* gardenChanged = nullptr,
               QWidget* parent = nullptr);

    // "Seed" ... "Legendary"; above 7 "Legendary", below 0 "Seed".
    static QString stageName(int stage);
    // Strictly between 07:30 and 18:00: the day light above one half.
    static bool isDaylight(double hour);

    void refresh();
    LiveDuzav* hero() const { return m_hero; }

private:
    QWidget* buildHero(const Garden& garden, bool daylight);
    QWidget* buildProgress(const Garden& garden);
    QWidget* buildTiles(const Garden& garden);
    QWidget* buildStageMap(int stage);

    GardenSource m_garden;
    AnimationDriver m_animation;
    Connection m_changed;
    QVBoxLayout* m_column = nullptr;
    LiveDuzav* m_hero = nullptr;
};

} // namespace quellora::ui
