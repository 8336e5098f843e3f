#pragma once

#include <QObject>

#include <chrono>
#include <functional>

class QWidget;

namespace quellora::app {

// Calls `then` once: on the turn of the loop after the watched widget's first
// paint (on X11 once the X server has handled that frame, elsewhere once it is
// sent), after it was hidden before it was ever painted, or when `latest` has
// passed without either: a window mapped where nobody sees it, on another
// desktop or minimized by the window manager, is never painted, and what
// waits for its frame must still come. Owned by the widget: nothing is called
// once the widget is gone.
class AfterFirstPaint final : public QObject {
public:
    static constexpr std::chrono::milliseconds defaultLatest{2000};

    AfterFirstPaint(QWidget& widget, std::function<void()> then, std::chrono::milliseconds latest = defaultLatest);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish();

    std::function<void()> m_then;
};

} // namespace quellora::app
