#pragma once

#include <QColor>
#include <QRectF>
#include <QTimer>
#include <QWidget>

class QPainter;

namespace quellora::ui {

// One frame of the spinning wheel: `step` counts the turns of its head.
void paintBusyWheel(QPainter& painter, const QRectF& rect, const QColor& colour, int step);
inline constexpr int busyWheelSpokes = 8;
inline constexpr int busyWheelStepMs = 1000 / busyWheelSpokes;

// A small spinning wheel for work of unknown length; it turns only while shown.
class BusySpinner final : public QWidget {
    Q_OBJECT
public:
    BusySpinner(int side, const QColor& colour, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_side;
    QColor m_colour;
    int m_step = 0;
    QTimer m_turn;
};

} // namespace quellora::ui
