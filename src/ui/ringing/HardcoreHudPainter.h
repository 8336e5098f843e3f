#pragma once

#include "core/ringing/HardcoreHudRules.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace quellora::ui {

// One frame of the wake-up check's HUD: the session's values and where each
// of its animations stands.
struct HardcoreHudFrame {
    HardcoreHudRules::Inputs inputs;
    double level = 0.1;        // the orb's liquid, as animated
    double warningMix = 0;     // 0 calm ... 1 warning (the red tint)
    double doneMix = 0;        // 0 counting ... 1 the sun and the checkmark
    double entrance = 1;       // 0 before it appeared ... 1 in place
    double time = 0;           // seconds; only differences matter
    bool dark = true;          // light text on dark glass
};

// Draws the HUD into `rect` (320 × 108: the capsule of 272 × 60 in its
// centre, the rest transparent).
void paintHardcoreHud(QPainter& painter, const HardcoreHudFrame& frame, const QRectF& rect);

// The orb alone in `rect`, a circle; `empty` fills the part above the liquid.
void paintLiquidOrb(QPainter& painter, const QRectF& rect, double level, double amplitude, double time,
                    double doneMix, const QColor& empty);

} // namespace quellora::ui
