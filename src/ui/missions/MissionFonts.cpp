/*
 * Builds the serif and monospaced faces and sends both through one helper, so rounding, hinting
 * and smoothing stay alike.
 */
#include "ui/missions/MissionFonts.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>

namespace quellora::ui {

namespace {

QFont sized(QFont font, qreal size, QFont::Weight weight)
{
    // Qt needs a pixel size above 0: 17.5 rounds to 18, while 0.3 rounds to 0 and is raised to 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace

QFont serifFont(qreal size, QFont::Weight weight)
{
    QFont font(QStringLiteral("Serif"));
    font.setStyleHint(QFont::Serif);
    return sized(font, size, weight);
}

QFont monospacedFont(qreal size, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    return sized(font, size, weight);
}

} // namespace quellora::ui
