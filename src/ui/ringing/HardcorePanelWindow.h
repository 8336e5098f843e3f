#pragma once

#include <QPoint>
#include <QWidget>

#include <functional>
#include <optional>

namespace quellora::ui {

// The wake-up check's floating window: frameless, above ordinary windows,
// never activated and never focused. A left press anywhere drags it (by the
// window manager where there is one, else by following the pointer); it has
// no other controls.
class HardcorePanelWindow final : public QWidget {
    Q_OBJECT
public:
    HardcorePanelWindow();

    // Called after each move of the window, by whoever moved it.
    std::function<void()> onMoved;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    std::optional<QPoint> m_dragOffset;
};

} // namespace quellora::ui
