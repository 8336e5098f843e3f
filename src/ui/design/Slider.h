#pragma once

#include <QSlider>

namespace quellora::ui {

// A horizontal slider on a faint glass groove, filled in the accent colour up
// to its white knob.
QSlider* accentSlider(int minimum, int maximum, QWidget* parent = nullptr);

} // namespace quellora::ui
