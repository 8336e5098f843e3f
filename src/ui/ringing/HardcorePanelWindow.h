#pragma once

#include <QPoint>
#include <QWidget>

#include <functional>
#include <optional>

namespace quellora::ui {

// The wake-up check's floating window: frameless, above ordinary windows,
// never activated and never focused. A left press anywhere drags it (by the
// window manager where there is one, else by following the pointer); it has
// no other controls. While `staysOpen`, a close request (a window manager's
// close, a compositor's kill) is refused, and the window comes back when it
// is minimized or hidden from outside: the check goes on either way.
class HardcorePanelWindow final : public QWidget {
    Q_OBJECT
public:
    HardcorePanelWindow();

    // Called after each move of the window, by whoever moved it.
    std::function<void()> onMoved;
    bool staysOpen = false;

    // Whether the window system put the window on screen since it was shown.
    bool wasExposed() const { return m_wasExposed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void comeBack();

    std::optional<QPoint> m_dragOffset;
    bool m_wasExposed = false;
};

} // namespace quellora::ui
