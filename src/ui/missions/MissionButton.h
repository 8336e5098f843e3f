#pragma once

#include <QAbstractButton>

#include <functional>

namespace quellora::ui {

// A plain button (no system bezel) whose look a mission paints: the painter
// gets the button's rectangle and whether it is held down. Clicks land only
// inside `hitShape` when one is given (a round button ignores its corners).
class MissionButton : public QAbstractButton {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter& painter, const QRectF& rect, bool down)>;

    MissionButton(QSize size, Painter painter, QWidget* parent = nullptr);

    // Clicks count only inside the circle inscribed in the button less
    // `inset` points on every side.
    void setRound(bool round, int inset = 0)
    {
        m_round = round;
        m_inset = inset;
    }
    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QSize m_size;
    Painter m_painter;
    bool m_round = false;
    int m_inset = 0;
};

} // namespace quellora::ui
