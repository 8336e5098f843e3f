/*
 * Builds a horizontal slider whose look comes entirely from one style sheet.
 */
#include "ui/design/Slider.h"

namespace quellora::ui {

QSlider* accentSlider(int minimum, int maximum, QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(minimum, maximum);
    // The vertical margin centres the handle on the groove: (4 - 16) / 2 = -6px. Change either
    // height and it must follow.
    slider->setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal { height: 4px; background: rgba(255,255,255,0.10); border-radius: 2px; }"
        "QSlider::sub-page:horizontal { background: #FF9A4D; border-radius: 2px; }"
        "QSlider::handle:horizontal { background: white; width: 16px; height: 16px; margin: -6px 0;"
        " border-radius: 8px; }"));
    return slider;
}

} // namespace quellora::ui
