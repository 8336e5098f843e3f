#pragma once

class QScrollArea;
class QWidget;

namespace quellora::ui {

// A frameless, vertical-only scroll area through which the screen's sky shows,
// with the kit's slim scroll bar. No style sheet: one would also restyle the
// scroll bar, and dithers its colours. Its sliders, spin boxes and menus leave
// the wheel to the page until the user puts them in focus; its time wheels
// turn with it (WheelNeedsFocus.h).
QScrollArea* skyScrollArea(QWidget* parent = nullptr);

} // namespace quellora::ui
