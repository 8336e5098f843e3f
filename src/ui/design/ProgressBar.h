#pragma once

#include <QWidget>

namespace quellora::ui {

// The one progress bar of the interface: a faint capsule track with a
// gold-to-coral fill that never shrinks below a 4-point nub.
void paintProgressBar(QPainter& painter, const QRectF& rect, qreal value);

class ProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit ProgressBar(qreal value = 0, QWidget* parent = nullptr);
    qreal value() const { return m_value; }
    void setValue(qreal value);
    QSize sizeHint() const override { return {200, 8}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_value;
};

} // namespace quellora::ui
