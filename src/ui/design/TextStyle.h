#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>

namespace quellora::ui {

// Gives a label the kit's font and a translucent text colour on a
// transparent background.
inline void styleLabel(QLabel* label, const QFont& font, const QColor& colour)
{
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
}

// The platform's secondary label colour on the kit's always-dark screens.
inline constexpr QColor secondaryLabel = QColor(QColor::Rgb, 0xffff * 55 / 100, 0xffff, 0xffff, 0xffff);
// The platform's primary label colour there.
inline constexpr QColor primaryLabel = QColor(QColor::Rgb, 0xffff * 85 / 100, 0xffff, 0xffff, 0xffff);

} // namespace quellora::ui
