#pragma once

class QScrollArea;
class QWidget;

namespace quellora::ui {

// A frameless, vertical-only scroll area through which the screen's sky shows.
// No style sheet: one would also restyle the scroll bar.
QScrollArea* skyScrollArea(QWidget* parent = nullptr);

} // namespace quellora::ui
