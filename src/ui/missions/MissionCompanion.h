#pragma once

#include "core/missions/MissionCompanionMood.h"

#include <QWidget>

#include <functional>

namespace quellora::ui {

// How a mission wants its companion drawn right now.
struct CompanionLook {
    using Mood = MissionCompanionMood;
    int stage = 0;
    Mood mood = Mood::asleep;
    // Whether the companion is drawn with its colour fills (Aim) or as a
    // line drawing (Clicks).
    bool fills = true;
};

// Read by the companion at every frame it draws: the mission's look changes
// with its progress, and the companion animates on its own at 30 frames a
// second.
using CompanionLookSource = std::function<CompanionLook()>;

// Makes the companion widget as a child of `parent`. The mission sizes and
// places it; the widget reads `look` for as long as it lives.
using CompanionFactory = std::function<QWidget*(CompanionLookSource look, QWidget* parent)>;

// The stand-in when no companion is given: a warm sun disc that glows
// brighter as the companion would wake.
class SunDiscCompanion : public QWidget {
    Q_OBJECT
public:
    SunDiscCompanion(CompanionLookSource look, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CompanionLookSource m_look;
};

// The companion from `factory`, or the sun disc when there is none.
QWidget* makeCompanion(const CompanionFactory& factory, CompanionLookSource look, QWidget* parent);

} // namespace quellora::ui
