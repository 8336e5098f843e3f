#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace quellora::ui {

// A window of the wake-up screen, painted whole whenever its size changes and
// when it goes full screen: a compositor may hand it a new buffer then, which
// nothing else would fill (on Wayland the old desktop stayed on a second
// display wherever nothing moved). Escape never reaches anything behind it:
// it calls `onEscape` when `allowEscape` is on and otherwise does nothing.
// A window that does not accept input swallows every click and touch meant
// for it or its content, so only the interactive display answers; its keys
// go to `keysGoTo`, where the mission is, when one is set.
// While `staysOpen`, a close request (a window manager's close, the
// compositor's close binding) is refused, leaving a show that may be left
// instead, and a window minimized or hidden from outside comes back.
class RingingWindow final : public QWidget {
    Q_OBJECT
public:
    explicit RingingWindow(Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint);
    ~RingingWindow() override;

    bool allowEscape = false;
    std::function<void()> onEscape;
    // Runs once, right after the window was first drawn on screen.
    std::function<void()> onFirstPaint;
    bool staysOpen = false;
    QPointer<QWidget> keysGoTo;

    // The view shown, stretched over the whole window; the window owns it.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    void setAcceptsInput(bool accepts);
    bool acceptsInput() const { return m_acceptsInput; }

    bool hasPainted() const { return m_painted; }
    // Shown full screen again after something outside took it away.
    void comeBack();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void handleEscape();
    bool forwardKey(QEvent* event);
    void notePainted();

    QWidget* m_content = nullptr;
    bool m_acceptsInput = true;
    bool m_painted = false;
};

} // namespace quellora::ui
